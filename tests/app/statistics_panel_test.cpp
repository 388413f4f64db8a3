// The statistics panel as drawn on the screen array.

#include "app/statistics_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/band_change.h"
#include "model/qso_record.h"
#include "support/harness.h"

namespace teskalo {
namespace {

using test::Harness;

// Screen coordinates count from 1 and the panel fills columns 62 to 80, so panel row 1 is screen
// row 2.
constexpr int kPanelLeft = 62, kPanelTop = 2, kPanelWidth = 19;

// Text of panel row `row` (window coordinates).
std::string PanelRow(const Harness& h, int row) {
    // Row takes its last column inclusively, hence the -1: 62 + 19 - 1 = 80 gives 19 characters.
    return h.Row(kPanelTop + row - 1, kPanelLeft, kPanelLeft + kPanelWidth - 1);
}
// The background is the upper half of the attribute byte: 0x6F gives 6, 0x3F gives 3.
uint8_t PanelBackground(const Harness& h, int column, int row) {
    return static_cast<uint8_t>(h.AttrAt(kPanelLeft + column - 1, kPanelTop + row - 1) >> 4);
}

// A blank panel row with `text` placed at window column `column`.
std::string RowWith(std::vector<std::pair<int, std::string>> parts) {
    std::string row(kPanelWidth, ' ');
    // Parts go in by order, a later one overwriting an earlier: the locator at column 7 cuts into
    // the double line from column 2. Each text must end within the 19 columns, or the row would
    // grow and match nothing.
    for (const auto& [column, text] : parts) row.replace(column - 1, text.size(), text);
    return row;
}

void SetActiveTicks(Harness& h, uint32_t ticks) {
    // The worked time is written under the tick mutex, which is released on return, before the
    // panel is drawn.
    TickGuard g(h.Ctx.TickMutex);
    h.Ctx.Keyer.ActiveWorkedTime = ticks;
}

const std::string kDouble(17, '\xCD');

TEST(DrawStatistics, DrawsTheWholePanelFromTheTotals) {
    Harness h;
    h.Ctx.Station.OwnLocator = "JO59JW";
    ScoreState& s = h.Ctx.Score;
    // Each pair is contacts and points. TOTAL adds the points, 2355 + 785 + 12000 = 15140, and
    // QSO/h the contacts, 3 + 1 + 12 = 16, though the log below holds only two: these rows come
    // from the score, not from the log.
    s.ModeTotals[1] = {3, 2355};
    s.ModeTotals[2] = {1, 785};
    s.ModeTotals[4] = {12, 12000};
    s.SquaresWorked = 2;
    // With 3 as the next number, contacts 1 and 2 are in the log, and BONUS is their sum, 500 +
    // 300 = 800.
    h.Ctx.Log.NextQso = 3;
    h.Ctx.Log.Slot(1).Bonus = 500;
    h.Ctx.Log.Slot(2).Bonus = 300;
    h.Ctx.Db.DbCount = 42;
    // 131070 is twice 65535, and a sixtieth of 65535 is 1092.25, so 1094 a minute lands just past
    // the fifth minute, not just short of it.
    SetActiveTicks(h, 131070 + 1094 * 5);  // 2 hours 5 minutes
    h.Ctx.Log.CurrentMode = 2;

    DrawStatistics(h.Ctx);

    const std::string expected[] = {
        RowWith({{2, kDouble}}),
        RowWith({{3, "BAND  - 144MHz"}}),
        RowWith({{2, kDouble}, {7, " JO59JW "}}),
        RowWith({{3, "MODE  QSOs  POI"}}),
        RowWith({{2, std::string(17, '-')}}),
        RowWith({{3, "SSB"}, {7, "   3"}, {13, " 2355"}}),
        RowWith({{3, "CW"}, {7, "   1"}, {13, "  785"}}),
        RowWith({{3, "AM"}, {7, "   0"}, {13, "    0"}}),
        RowWith({{3, "FM"}, {7, "  12"}, {13, "12000"}}),
        RowWith({{2, std::string(16, '\xC4') + "-"}}),
        RowWith({{3, "TOTAL"}, {13, "15140"}}),
        RowWith({{2, kDouble}}),
        RowWith({{3, "QSO/h"}, {13, "  7.7"}}),  // 16 contacts in 2.083 hours
        RowWith({{3, "LOC WKD"}, {13, "    2"}}),
        RowWith({{3, "BONUS"}, {13, "  800"}}),
        RowWith({{2, kDouble}}),
        RowWith({{3, "ACTIVE WKD TIME"}}),
        RowWith({{3, " 2 HOUR  5 MIN"}}),
        RowWith({{2, kDouble}}),
        RowWith({{3, "DB SIZE"}, {13, "   42"}}),
        RowWith({{2, kDouble}}),
    };
    for (int row = 1; row <= 21; ++row) EXPECT_EQ(PanelRow(h, row), expected[row - 1]) << row;
    // White on cyan, the CW line white on brown.
    EXPECT_EQ(h.AttrAt(kPanelLeft + 2, kPanelTop + 1), 0x3F);
    EXPECT_EQ(h.AttrAt(kPanelLeft + 2, kPanelTop + 6), 0x6F);
    // The log window is current again, on green.
    EXPECT_EQ(h.Ctx.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(h.Ctx.Con.TextAttr() >> 4, 2);
}

TEST(DrawStatistics, EmptyLogShowsZerosWithBandAndLocator) {
    Harness h;
    h.Ctx.Station.OwnLocator = "KP20LE";
    h.Ctx.Log.CurrentBand = 10;
    DrawStatistics(h.Ctx);
    EXPECT_EQ(PanelRow(h, 2), RowWith({{3, "BAND  - 47 GHz"}}));
    EXPECT_EQ(PanelRow(h, 3), RowWith({{2, kDouble}, {7, " KP20LE "}}));
    for (int row : {6, 7, 8, 9}) EXPECT_EQ(PanelRow(h, row).substr(6), "   0      0  ") << row;
    // From column 13 on: TOTAL, QSO/h, LOC WKD, BONUS and DB SIZE. With no contacts and no time
    // worked, the rate is a plain 0.
    for (int row : {11, 13, 14, 15, 20}) EXPECT_EQ(PanelRow(h, row).substr(12), "    0  ") << row;
    EXPECT_EQ(PanelRow(h, 18), RowWith({{3, " 0 HOUR  0 MIN"}}));
}

TEST(DrawStatistics, HighlightFollowsAModeChange) {
    Harness h;
    DrawStatistics(h.Ctx);
    // True only if columns 2 to 18 are all brown and both edge columns are still cyan.
    auto highlighted = [&h](int row) {
        for (int col = 2; col <= 18; ++col)
            if (PanelBackground(h, col, row) != 6) return false;
        return PanelBackground(h, 1, row) == 3 && PanelBackground(h, 19, row) == 3;
    };
    EXPECT_TRUE(highlighted(6));
    EXPECT_FALSE(highlighted(7));
    EXPECT_EQ(PanelRow(h, 6).substr(2, 3), "SSB");

    StepMode(h.Ctx, +1);  // SSB to CW on the entry row redraws the panel
    ASSERT_EQ(h.Ctx.Log.CurrentMode, 2);
    EXPECT_FALSE(highlighted(6));
    EXPECT_TRUE(highlighted(7));
    EXPECT_EQ(PanelRow(h, 7).substr(2, 2), "CW");
}

TEST(HighlightCells, XorsAttributesInsideTheCurrentWindowOnly) {
    Harness h;
    for (int col = 1; col <= 80; ++col) h.Screen.Set(col - 1, 4, Cell{'a', 0x3F});
    h.Ctx.Con.Window(10, 5, 14, 6);
    // Column 3 of the window is screen column 10 + 3 - 1 = 12. Ten cells would reach 21, but the
    // window ends at 14. The mask changes only the background: 0x3F xor 0x50 is 0x6F.
    HighlightCells(h.Ctx, 3, 1, 10, 0x50);
    EXPECT_EQ(h.AttrAt(11, 5), 0x3F);
    for (int col = 12; col <= 14; ++col) EXPECT_EQ(h.AttrAt(col, 5), 0x6F) << col;
    EXPECT_EQ(h.AttrAt(15, 5), 0x3F);  // clipped at the window's edge
    EXPECT_EQ(h.CharAt(12, 5), 'a');
    HighlightCells(h.Ctx, 3, 1, 10, 0x50);  // the same mask again undoes it
    EXPECT_EQ(h.AttrAt(12, 5), 0x3F);
}

}  // namespace
}  // namespace teskalo
