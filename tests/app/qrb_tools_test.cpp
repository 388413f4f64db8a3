// The QRB calculator, the list of squares worked and the directions worked,
// read from the screen array.

#include "app/qrb_tools.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

constexpr char kDeg = static_cast<char>(248);

struct OwnStation : Harness {
    OwnStation() {
        Ctx.Station.OwnLocator = "JO59JW";
        Ctx.OwnPosition = LocatorToPosition("JO59JW");
        // The calculator waits for the next key with timed waits: when the
        // script has no more keys, the wait ends the run like a read does.
        Ctx.DelayMs = [](uint32_t) { throw ScriptExhausted(); };
    }
    void Log(const std::vector<std::string>& locators) {
        for (size_t i = 0; i < locators.size(); ++i)
            Ctx.Log.Slot(static_cast<int>(i) + 1).Loc = locators[i];
        Ctx.Log.NextQso = static_cast<uint16_t>(locators.size() + 1);
    }
};

// The calculator's popup interior starts at screen column 49, row 3.
std::string QrbValue(const Harness& h, int row) {
    return h.Row(row + 2, 65, 76);
}

TEST(QrbCalculator, ShowsDistanceAzimuthAndPositionOfEachLocator) {
    OwnStation s;
    s.Keys.Type("KP20LE").Enter();
    EXPECT_THROW(QrbCalculator(s.Ctx), ScriptExhausted);
    EXPECT_EQ(s.Row(2, 48, 77).find(" from JO59JW "), 8u);
    EXPECT_EQ(s.Row(3, 52, 62), "To LOC    -");
    EXPECT_EQ(s.Row(7, 52, 62), "Longitude -");
    EXPECT_EQ(QrbValue(s, 1).substr(0, 6), "KP20LE");
    EXPECT_EQ(QrbValue(s, 2), "785         ");
    EXPECT_EQ(QrbValue(s, 3), std::string("82") + kDeg + "         ");
    EXPECT_EQ(QrbValue(s, 4), std::string("60.2") + kDeg + " N     ");
    EXPECT_EQ(QrbValue(s, 5), std::string("25.0") + kDeg + " E     ");
    EXPECT_EQ(s.AttrAt(65, 4) >> 4, 5);  // on magenta
}

TEST(QrbCalculator, TheNextLocatorOverwritesTheValuesBefore) {
    OwnStation s;
    s.Keys.Type("KP20LE").Enter().Type("IO91WM").Enter();
    EXPECT_THROW(QrbCalculator(s.Ctx), ScriptExhausted);
    EXPECT_EQ(QrbValue(s, 1).substr(0, 6), "IO91WM");
    EXPECT_EQ(QrbValue(s, 2).substr(0, 4), "1156");
    EXPECT_EQ(QrbValue(s, 5), std::string("0.1") + kDeg + " W      ");
}

TEST(QrbCalculator, RefusesABadLocatorAndLeavesOnEsc) {
    OwnStation s;
    s.Keys.Type("JO59J").Enter();
    EXPECT_THROW(QrbCalculator(s.Ctx), ScriptExhausted);
    // Still in the field, at its first place, nothing computed.
    EXPECT_EQ(s.Con.CurrentWindow(), (WindowRect{49, 3, 76, 7}));
    EXPECT_EQ(s.Con.WhereX(), 17);
    EXPECT_EQ(s.Con.WhereY(), 1);
    EXPECT_EQ(QrbValue(s, 2), std::string(12, ' '));

    OwnStation esc;
    const std::string before = esc.Row(3);
    esc.Keys.Type("KP20LE").Enter().Esc();
    QrbCalculator(esc.Ctx);
    EXPECT_EQ(esc.Ctx.Popups.Depth(), 0u);
    EXPECT_EQ(esc.Row(3), before);
    EXPECT_EQ(esc.Con.TextAttr() >> 4, 2);
}

struct Squares : OwnStation {
    void Worked(const std::vector<std::string>& squares) {
        for (size_t i = 0; i < squares.size(); ++i) Ctx.Score.WorkedSquares[i] = squares[i];
        Ctx.Score.SquaresWorked = static_cast<uint8_t>(squares.size());
    }
};

TEST(ListWorkedSquares, ListsByKeyThenTheCount) {
    Squares s;
    s.Worked({"JO59", "KP20", "JO69"});
    ListWorkedSquares(s.Ctx);
    EXPECT_EQ(s.Row(19, 1, 21), "JO59  JO69  KP20  <3>");
    EXPECT_EQ(s.AttrAt(1, 19), 0x1F);
    EXPECT_EQ(s.AttrAt(60, 25) >> 4, 1);  // the whole window cleared blue
    EXPECT_EQ(s.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));

    // Equal keys keep the order of first contact; KA sorts before JR.
    Squares ties;
    ties.Worked({"JR00", "BA00", "KA00", "AK00"});
    ListWorkedSquares(ties.Ctx);
    EXPECT_EQ(ties.Row(19, 1, 27), "BA00  AK00  KA00  JR00  <4>");
}

TEST(ListWorkedSquares, PausesAfterEachFullWindow) {
    std::vector<std::string> squares;
    for (int i = 74; i >= 0; --i)
        squares.push_back("JN" + std::string(i < 10 ? "0" : "") + std::to_string(i));

    Squares first;
    first.Worked(squares);
    EXPECT_THROW(ListWorkedSquares(first.Ctx), ScriptExhausted);
    EXPECT_EQ(first.Row(19, 1, 12), "JN00  JN01  ");
    EXPECT_EQ(first.Row(25, 49, 60), "JN68   >>>  ");

    Squares second;
    second.Worked(squares);
    second.Keys.Key(Char(' '));
    ListWorkedSquares(second.Ctx);
    EXPECT_EQ(second.Row(19, 1, 40), "JN69  JN70  JN71  JN72  JN73  JN74  <75>");
    EXPECT_EQ(second.Row(20, 1, 60), std::string(60, ' '));
}

// The rose's popup interior starts at screen column 11, row 3.
std::string RoseText(const Harness& h, int x, int y, int width) {
    return h.Row(y + 2, x + 10, x + 9 + width);
}

TEST(ShowDirectionsWorked, TheRoseShowsEachCountOnTheBox) {
    OwnStation empty;
    EXPECT_THROW(ShowDirectionsWorked(empty.Ctx), ScriptExhausted);
    EXPECT_EQ(empty.Con.GetCursorShape(), CursorShape::Hidden);
    EXPECT_NE(empty.Row(2, 10, 70).find(" ALL DIRECTIONS WKD "), std::string::npos);
    EXPECT_EQ(RoseText(empty, 26, 5, 9), "N O R T H");
    EXPECT_EQ(RoseText(empty, 26, 15, 9), "S O U T H");
    EXPECT_EQ(RoseText(empty, 30, 10, 8), "* JO59JW");
    EXPECT_EQ(RoseText(empty, 43, 7, 1) + RoseText(empty, 43, 13, 1), "ET");
    EXPECT_EQ(RoseText(empty, 17, 9, 1), "E");  // W E S T downwards
    // Top edge: sector 15 on the corner, 16, 1, 2, 3 on the other corner.
    EXPECT_EQ(RoseText(empty, 14, 4, 33),
              "0\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
              "0\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
              "0\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
              "0\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
              "0");
    EXPECT_EQ(RoseText(empty, 14, 5, 1), "\xB3");
    EXPECT_EQ(RoseText(empty, 46, 16, 1), "0");
    EXPECT_EQ(empty.AttrAt(24 + 1, 6), 0x71);  // the box blue on light grey
    EXPECT_EQ(empty.AttrAt(40, 6), 0x70);      // the counts black

    OwnStation two;
    two.Log({"JP61FH", "JP50RG", "JP50RG"});
    two.Keys.Ext(key::kDown);  // an extended key closes it whole
    const std::string before = two.Row(6);
    ShowDirectionsWorked(two.Ctx);
    EXPECT_EQ(two.Keys.Remaining(), 0u);
    EXPECT_EQ(two.Row(6), before);
    EXPECT_EQ(two.Con.GetCursorShape(), CursorShape::Underline);

    OwnStation shown;
    shown.Log({"JP61FH", "JP50RG", "JP50RG"});
    EXPECT_THROW(ShowDirectionsWorked(shown.Ctx), ScriptExhausted);
    EXPECT_EQ(RoseText(shown, 38, 4, 1), "1");  // sector 2
    EXPECT_EQ(RoseText(shown, 46, 4, 1), "2");  // sector 3
    EXPECT_EQ(RoseText(shown, 30, 4, 1), "0");
}

}  // namespace
}  // namespace teskalo
