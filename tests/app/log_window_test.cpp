#include "screen/log_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/log_navigation.h"
#include "support/harness.h"
#include "support/screen_pattern.h"

namespace teskalo {
namespace {

using test::Harness;

constexpr uint8_t kWindowAttr = 15 + 16 * 2;  // white on green

// Screen row of window line l and screen column of window column c.
int ScreenRow(int line) {
    return line + 9;
}
int ScreenCol(int column) {
    return column + 1;
}

QsoRecord Contact(int n) {
    QsoRecord r = EmptyNumberedRecord(n);
    r.Date = "221226";
    r.Time = "1234";
    r.Call = "QA" + std::to_string(n) + "X";
    r.RstSent = "59 ";
    r.RstRcvd = "57 ";
    r.Band = "144M";
    r.Mode = "SSB";
    r.Loc = "JO59JW";
    r.Points = static_cast<int16_t>(100 + n);
    r.Bonus = n % 5 == 0 ? 500 : 0;
    return r;
}

// A log of `contacts` contacts as loading leaves it, in a freshly drawn frame.
class LogWindowTest : public ::testing::Test {
  protected:
    void Load(int contacts) {
        Logbook& log = h.Ctx.Log;
        for (int n = 1; n <= log.LogCapacity; ++n)
            log.Slot(n) = n <= contacts ? Contact(n) : EmptyNumberedRecord(n);
        log.NextQso = static_cast<uint16_t>(contacts + 1);
        log.CurrentQso = static_cast<uint16_t>(contacts);
        DrawLogFrame(h.Ctx);
    }
    void LoadAndDraw(int contacts) {
        Load(contacts);
        DrawLogWindow(h.Ctx);
    }

    // The contact number on each window line, 0 for a line without one.
    std::vector<int> Numbers() const {
        std::vector<int> numbers;
        for (int line = 1; line <= kLogWindowLines; ++line) {
            std::string text =
                h.Row(ScreenRow(line), ScreenCol(logcol::kNumber), ScreenCol(logcol::kNumber) + 3);
            numbers.push_back(text == "    " ? 0 : std::stoi(text));
        }
        return numbers;
    }
    std::string Line(int line) const { return h.Row(ScreenRow(line), ScreenCol(1), ScreenCol(59)); }
    void ExpectAt(int current, int row) const {
        EXPECT_EQ(h.Ctx.Log.CurrentQso, current);
        EXPECT_EQ(h.Ctx.Log.CurrentRow, row);
    }

    Harness h;
};

std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int n = first; n <= last; ++n) v.push_back(n);
    return v;
}

std::vector<int> RangeThenEmpty(int first, int last) {
    std::vector<int> v = Range(first, last);
    v.push_back(0);
    return v;
}

TEST_F(LogWindowTest, FrameAndColumnHeaderCells) {
    Load(0);
    struct Corner {
        int col, row;
        uint8_t ch;
    };
    for (Corner c :
         {Corner{1, 9, 201}, Corner{61, 9, 187}, Corner{1, 18, 200}, Corner{61, 18, 188}}) {
        EXPECT_EQ(h.CharAt(c.col, c.row), c.ch) << c.col << "," << c.row;
        EXPECT_EQ(h.AttrAt(c.col, c.row), 7);
    }
    for (int row = 10; row <= 17; ++row) {
        EXPECT_EQ(h.CharAt(1, row), 186);
        EXPECT_EQ(h.CharAt(61, row), 186);
        EXPECT_EQ(h.AttrAt(61, row), 7);
    }
    for (int col = 2; col <= 60; ++col) {
        EXPECT_EQ(h.CharAt(col, 18), 205);
        EXPECT_EQ(h.AttrAt(col, 18), 7);
    }

    // The header over the top edge: labels in 11, the double line in 7.
    const std::string labels = "#==UTC=====CALL====RS==RR==BAND==LOC==MODE==POI==BON";
    for (int i = 0; i < 52; ++i) {
        bool line = labels[i] == '=';
        SCOPED_TRACE(i);
        EXPECT_EQ(h.CharAt(7 + i, 9), line ? 205 : static_cast<uint8_t>(labels[i]));
        EXPECT_EQ(h.AttrAt(7 + i, 9), line ? 7 : 11);
    }
    EXPECT_EQ(h.CharAt(6, 9), 205);
    EXPECT_EQ(h.CharAt(59, 9), 205);
    // The cleared log window is current, white on green.
    EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(h.Con.TextAttr(), kWindowAttr);
    for (int row = 10; row <= 17; ++row)
        for (int col = 2; col <= 60; ++col) ASSERT_EQ(h.AttrAt(col, row), kWindowAttr);
}

TEST_F(LogWindowTest, DrawLogWindowPutsTheEntryRowBelowTheLastContacts) {
    struct Case {
        int contacts;
        std::vector<int> numbers;
        int entryLine;
    };
    const std::vector<Case> cases = {
        {0, {1, 0, 0, 0, 0, 0, 0, 0}, 1}, {3, {1, 2, 3, 4, 0, 0, 0, 0}, 4},
        {6, RangeThenEmpty(1, 7), 7},     {7, RangeThenEmpty(2, 8), 7},
        {20, RangeThenEmpty(15, 21), 7},  {200, RangeThenEmpty(195, 201), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contacts);
        h.Screen.Fill(Cell{});
        LoadAndDraw(c.contacts);
        EXPECT_EQ(Numbers(), c.numbers);
        ExpectAt(c.contacts + 1, c.entryLine);
        EXPECT_EQ(h.Ctx.Log.NextQso, c.contacts + 1);
        // The line above the entry row is the last contact, fully drawn.
        if (c.contacts > 0) {
            std::string above = Line(c.entryLine - 1);
            EXPECT_NE(above.find("QA" + std::to_string(c.contacts) + "X"), std::string::npos)
                << above;
        }
    }
}

// A 59-column window line with the texts at their window columns.
std::string LineWith(const std::vector<std::pair<int, std::string>>& texts) {
    std::string line(59, ' ');
    for (const auto& [column, text] : texts) line.replace(column - 1, text.size(), text);
    return line;
}

std::string NumberOnlyLine(int slot) {
    return LineWith(
        {{logcol::kNumber, NumberText(slot)}, {logcol::kPoints, "   0"}, {logcol::kBonus, "  0"}});
}

TEST_F(LogWindowTest, ContactLineLayout) {
    Load(2);
    QsoRecord& r = h.Ctx.Log.Slot(1);
    r.Call = std::string("QA\x01Z/P", 6);  // a stray control byte is shown as its glyph
    r.Points = 12000;
    r.Bonus = 500;
    DrawContactLine(h.Ctx, 1, 3);
    EXPECT_EQ(Line(3), LineWith({{4, "   1"},
                                 {9, "1234"},
                                 {14, std::string("QA\x01Z/P", 6)},
                                 {25, "59 "},
                                 {29, "57 "},
                                 {33, "144M"},
                                 {38, "JO59JW"},
                                 {45, "SSB"},
                                 {49, "12000"},
                                 {55, "500"}}));

    // Another slot on the same line replaces every field, the fifth points digit too.
    DrawContactLine(h.Ctx, 2, 3);
    EXPECT_EQ(Line(3), LineWith({{4, "   2"},
                                 {9, "1234"},
                                 {14, "QA2X"},
                                 {25, "59 "},
                                 {29, "57 "},
                                 {33, "144M"},
                                 {38, "JO59JW"},
                                 {45, "SSB"},
                                 {49, " 102"},
                                 {55, "  0"}}));

    // A slot after the entry row shows only its number and zeros.
    DrawContactLine(h.Ctx, 9, 3);
    EXPECT_EQ(Line(3), NumberOnlyLine(9));
    for (int col = 2; col <= 60; ++col) EXPECT_EQ(h.AttrAt(col, ScreenRow(3)), kWindowAttr);
}

TEST_F(LogWindowTest, LineStepsRedrawOnlyWhenLeavingTheWindow) {
    LoadAndDraw(30);
    h.Ctx.Log.CurrentQso = 10;
    h.Ctx.Log.CurrentRow = 1;
    RedrawLogWindow(h.Ctx, Anchor::Top);
    ASSERT_EQ(Numbers(), Range(10, 17));

    LineUp(h.Ctx);
    ExpectAt(9, 1);
    EXPECT_EQ(Numbers(), Range(9, 16));

    // Inside the window only the row moves.
    LineDown(h.Ctx);
    ExpectAt(10, 2);
    EXPECT_EQ(Numbers(), Range(9, 16));

    h.Ctx.Log.CurrentQso = 16;
    h.Ctx.Log.CurrentRow = 8;
    LineDown(h.Ctx);
    ExpectAt(17, 8);
    EXPECT_EQ(Numbers(), Range(10, 17));
}

TEST_F(LogWindowTest, LinesPastTheLastSlotStayBlank) {
    h.Ctx.Log.LogCapacity = 40;
    LoadAndDraw(36);
    h.Ctx.Log.CurrentQso = 35;
    h.Ctx.Log.CurrentRow = 1;
    RedrawLogWindow(h.Ctx, Anchor::Top);
    EXPECT_EQ(Numbers(), (std::vector<int>{35, 36, 37, 38, 39, 40, 0, 0}));
    EXPECT_EQ(Line(8), std::string(59, ' '));

    // A full log: the entry row in the slot past the Logbook is drawn like any other.
    h.Screen.Fill(Cell{});
    h.Ctx.Log.Slot(41) = EmptyNumberedRecord(41);  // as the Logbook allocates it
    LoadAndDraw(40);
    EXPECT_EQ(Numbers(), RangeThenEmpty(35, 41));
    ExpectAt(41, 7);
}

TEST_F(LogWindowTest, PageDownMovesEightLinesAndStopsAtTheEntryRow) {
    LoadAndDraw(30);
    JumpToStart(h.Ctx);
    ASSERT_EQ(Numbers(), Range(1, 8));

    PageDown(h.Ctx);
    ExpectAt(9, 8);
    EXPECT_EQ(Numbers(), Range(2, 9));

    PageDown(h.Ctx);
    ExpectAt(17, 8);
    EXPECT_EQ(Numbers(), Range(10, 17));

    PageDown(h.Ctx);
    PageDown(h.Ctx);
    ExpectAt(31, 8);
    EXPECT_EQ(Numbers(), Range(24, 31));
    EXPECT_EQ(h.Con.GetCursorShape(), CursorShape::Underline);
}

TEST_F(LogWindowTest, PageUpStopsAtTheFirstContactAndRestoresTheInsertCursor) {
    LoadAndDraw(30);
    h.Ctx.Entry.InsertMode = true;
    PageUp(h.Ctx);  // from the entry row, line 7
    ExpectAt(23, 1);
    EXPECT_EQ(Numbers(), Range(23, 30));

    h.Ctx.Log.CurrentQso = 4;
    h.Ctx.Log.CurrentRow = 4;
    RedrawLogWindow(h.Ctx, Anchor::Top);
    h.Ctx.Log.CurrentQso = 4;
    h.Ctx.Log.CurrentRow = 1;
    PageUp(h.Ctx);
    ExpectAt(1, 1);
    EXPECT_EQ(Numbers(), Range(1, 8));
    EXPECT_EQ(h.Con.GetCursorShape(), CursorShape::Block);
}

TEST_F(LogWindowTest, ScrollToEndGoesAtAVisiblePaceAndAKeyOnlyStopsIt) {
    LoadAndDraw(200);
    JumpToStart(h.Ctx);
    // One poll per step: twenty empty polls, then the key is seen after step 21.
    h.Keys.Pause(20).Type("AB");
    ScrollToEnd(h.Ctx);
    ExpectAt(22, 8);
    EXPECT_EQ(Numbers(), Range(15, 22));
    // Each line stood 40 ms on screen before the next.
    EXPECT_EQ(h.Delays, std::vector<uint32_t>(21, 40));
    // The key that stopped it is used up; the one typed after it is kept.
    EXPECT_EQ(h.Keys.Read(), Char('B'));
    EXPECT_EQ(h.Con.GetCursorShape(), CursorShape::Underline);
}

TEST_F(LogWindowTest, ScrollToStartStopsAtAnExtendedKeyAndSwallowsBothBytes) {
    LoadAndDraw(200);
    h.Keys.Pause(9).Ext(key::kDown).Ext(key::kUp);
    ScrollToStart(h.Ctx);  // from 201 on line 7
    ExpectAt(191, 1);
    EXPECT_EQ(Numbers(), Range(191, 198));
    EXPECT_EQ(h.Keys.Read(), Ext(key::kUp));
}

TEST_F(LogWindowTest, ScrollsRunToEitherEndWithoutAKey) {
    LoadAndDraw(30);
    ScrollToStart(h.Ctx);
    ExpectAt(1, 1);
    EXPECT_EQ(Numbers(), Range(1, 8));
    ScrollToEnd(h.Ctx);
    ExpectAt(31, 8);
    EXPECT_EQ(Numbers(), Range(24, 31));
}

TEST_F(LogWindowTest, JumpsToStartAndEndInALogOfAnyLength) {
    for (int contacts : {2, 6, 7, 30}) {
        SCOPED_TRACE(contacts);
        h.Screen.Fill(Cell{});
        LoadAndDraw(contacts);
        JumpToStart(h.Ctx);
        ExpectAt(1, 1);
        EXPECT_EQ(Numbers(), Range(1, 8));
        EXPECT_EQ(h.Con.WhereX(), logcol::kCall);
        EXPECT_EQ(h.Con.WhereY(), 1);

        // The entry row on the last line, or below the contacts while they fit.
        JumpToEnd(h.Ctx);
        const int row = std::min(contacts + 1, 8);
        ExpectAt(contacts + 1, row);
        EXPECT_EQ(Numbers(), Range(contacts + 2 - row, contacts + 9 - row));
        EXPECT_EQ(h.Con.WhereX(), logcol::kCall);
        EXPECT_EQ(h.Con.WhereY(), row);
    }
    // A short log shown from contact 3 on (as after Alt-J 3) comes back whole.
    LoadAndDraw(5);
    h.Ctx.Log.CurrentQso = 3;
    h.Ctx.Log.CurrentRow = 1;
    RedrawLogWindow(h.Ctx, Anchor::Top);
    JumpToEnd(h.Ctx);
    ExpectAt(6, 6);
    EXPECT_EQ(Numbers().front(), 1);
}

TEST_F(LogWindowTest, JumpToNumberPutsTheContactOnTheFirstLine) {
    LoadAndDraw(15);
    const std::vector<Cell> before = test::Snapshot(h.Screen);
    h.Keys.Type("12").Enter();
    JumpToNumber(h.Ctx);

    ExpectAt(12, 1);
    EXPECT_EQ(Numbers(), Range(12, 19));
    EXPECT_NE(Line(4).find("QA15X"), std::string::npos);
    EXPECT_EQ(Line(5), NumberOnlyLine(16));  // the entry row
    for (int line = 6; line <= 8; ++line) EXPECT_EQ(Line(line), NumberOnlyLine(line + 11));
    EXPECT_EQ(h.Con.WhereX(), logcol::kCall);
    EXPECT_EQ(h.Con.WhereY(), 1);

    // The popup is gone: nothing outside the log window has changed.
    EXPECT_EQ(h.Ctx.Popups.Depth(), 0u);
    EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    const std::vector<Cell> after = test::Snapshot(h.Screen);
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col) {
            if (row >= 9 && row <= 16 && col >= 1 && col <= 59) continue;
            size_t i = static_cast<size_t>(row * kScreenColumns + col);
            ASSERT_EQ(after[i], before[i]) << col << "," << row;
        }
}

// Runs a hook when the first key is read, to look at the screen while input waits.
class PeekingKeyboard : public test::ScriptKeyboard {
  public:
    std::function<void()> OnFirstRead;

  protected:
    PcKey WaitKey() override {
        if (OnFirstRead) std::exchange(OnFirstRead, nullptr)();
        return ScriptKeyboard::WaitKey();
    }
};

TEST_F(LogWindowTest, JumpToNumberAsksInAPopupBelowTheLog) {
    PeekingKeyboard keys;
    Context ctx{h.Con, keys, h.Clock, h.Disk};
    LoadAndDraw(15);
    ctx.Log = h.Ctx.Log;
    std::string prompt, title;
    uint8_t frameAttr = 0, titleAttr = 0, promptAttr = 0;
    keys.OnFirstRead = [&] {
        prompt = h.Row(23, 24, 40);
        title = h.Row(22, 28, 36);
        frameAttr = h.AttrAt(23, 22);
        titleAttr = h.AttrAt(28, 22);
        promptAttr = h.AttrAt(26, 23);
    };
    keys.Type("9").Enter();
    JumpToNumber(ctx);
    EXPECT_EQ(prompt, "  QSO Nr : " + std::string(6, ' '));
    EXPECT_EQ(title, " JUMP TO ");
    EXPECT_EQ(frameAttr, 12);
    EXPECT_EQ(titleAttr, 11);
    EXPECT_EQ(promptAttr, kWindowAttr);
    EXPECT_EQ(ctx.Log.CurrentQso, 9);
}

TEST_F(LogWindowTest, JumpToNumberIgnoresBadInput) {
    LoadAndDraw(15);
    h.Ctx.Log.CurrentQso = 10;
    h.Ctx.Log.CurrentRow = 3;
    const std::vector<Cell> before = test::Snapshot(h.Screen);
    for (const char* input : {"0", "16", "AB", "", "1 2", "65536", "-3", "12x"}) {
        SCOPED_TRACE(input);
        h.Keys.Type(input).Enter();
        JumpToNumber(h.Ctx);
        ExpectAt(10, 3);
        EXPECT_EQ(test::Snapshot(h.Screen), before);
        EXPECT_EQ(h.Ctx.Popups.Depth(), 0u);
        EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    }
    // Blanks around a number are accepted.
    h.Keys.Type(" 3 ").Enter();
    JumpToNumber(h.Ctx);
    ExpectAt(3, 1);
}

// A shorter score written over a five-digit one (12000 at 47 GHz) must not
// leave its last digit behind.
TEST(PointsText, FillsTheFifthColumn) {
    EXPECT_EQ(PointsText(12000), "12000");
    EXPECT_EQ(PointsText(8000), "8000 ");
    EXPECT_EQ(PointsText(785), " 785 ");
    EXPECT_EQ(PointsText(0), "   0 ");
}

}  // namespace
}  // namespace teskalo
