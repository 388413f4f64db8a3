/*
 * Checks the list of logged calls that appears while a call or locator is typed. Tests fill the
 * log through LogCalls, run InstantCallCheck or InstantLocCheck directly and read the list back
 * from the screen with Listed; one goes through CallFieldEditor to show that typing sets off the
 * same list. The fixture first makes the green log window current, since the check opens a window
 * of its own and has to hand that one back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/field_editor.h"
#include "support/harness.h"
#include "support/other_positions.h"

namespace teskalo {
namespace {

class InstantCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx.Con.Window(2, 10, 60, 17);
        ctx.Con.TextBackground(2);
        ctx.Con.TextColor(15);
    }

    void LogCalls(const std::vector<std::pair<std::string, std::string>>& contacts) {
        int n = 0;
        for (const auto& [call, loc] : contacts) {
            QsoRecord& r = ctx.Log.Slot(++n);
            r.Call = call;
            r.Loc = loc;
        }
        // The entry row comes right after the contacts. CurrentQso has to point at it, because the
        // check leaves out the contact that CurrentQso names.
        ctx.Log.NextQso = static_cast<uint16_t>(n + 1);
        ctx.Log.CurrentQso = ctx.Log.NextQso;
    }

    // The call listed at check-window column `col`, line `line` (screen rows 19..25).
    std::string Listed(int col, int line) {
        std::string s = h.Row(18 + line, col, col + 9);
        // For a blank cell find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
        // empty.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    test::Harness h;
    Context& ctx = h.Ctx;
};

TEST_F(InstantCheckTest, ListsCallsBeginningWithTheText) {
    LogCalls({{"QA1AB", "JO59JW"}, {"QA2XY", "JO60AA"}, {"QM5ABC", "JO59AA"}});
    const struct {
        const char* text;
        std::vector<std::string> listed;
    } cases[] = {
        {"QA", {"QA1AB", "QA2XY"}},
        {"QA1", {"QA1AB"}},
        {"A1", {}},  // inside the call is not a match
        {"", {}},
        {"QA1ABX", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        InstantCallCheck(ctx, c.text);
        // All seven lines are read, so a call left over from a longer list before would show: QA
        // fills two lines, QA1 just one.
        for (int line = 1; line <= 7; ++line) {
            size_t i = static_cast<size_t>(line - 1);
            EXPECT_EQ(Listed(3, line), i < c.listed.size() ? c.listed[i] : "");
        }
    }
}

TEST_F(InstantCheckTest, NeverListsTheContactBeingRevised) {
    LogCalls({{"QA1AB", "JO59JW"}, {"QA2XY", "JO60AA"}, {"QM5ABC", "JO59AA"}});
    ctx.Log.CurrentQso = 1;
    InstantCallCheck(ctx, "QA");
    EXPECT_EQ(Listed(3, 1), "QA2XY");
    EXPECT_EQ(Listed(3, 2), "");
}

TEST_F(InstantCheckTest, LocCheckMatchesLocatorsAndListsCalls) {
    LogCalls({{"QA1AB", "JO59JW"}, {"QA2XY", "JO60AA"}, {"QM5ABC", "JO59AA"}});
    InstantLocCheck(ctx, "JO59");
    EXPECT_EQ(Listed(3, 1), "QA1AB");
    EXPECT_EQ(Listed(3, 2), "QM5ABC");
    EXPECT_EQ(Listed(3, 3), "");
    InstantLocCheck(ctx, "JO59JWXX");  // only the first six characters count
    EXPECT_EQ(Listed(3, 1), "QA1AB");
    EXPECT_EQ(Listed(3, 2), "");
}

TEST_F(InstantCheckTest, FourColumnsOfSevenAtMost) {
    std::vector<std::pair<std::string, std::string>> contacts;
    for (int i = 1; i <= 30; ++i) contacts.push_back({"QA" + std::to_string(100 + i), ""});
    LogCalls(contacts);
    InstantCallCheck(ctx, "QA");
    const int columns[] = {3, 17, 31, 45};
    for (int c = 0; c < 4; ++c) {
        for (int line = 1; line <= 7; ++line)
            EXPECT_EQ(Listed(columns[c], line), "QA" + std::to_string(101 + c * 7 + line - 1));
    }
    // The 29th and 30th have no place; nothing is written past column 54.
    EXPECT_EQ(h.Row(19, 55, 61), std::string(7, ' '));
    // A fifth column would start here, at 45 + 14.
    EXPECT_EQ(h.Row(19, 59, 61), "   ");
}

QsoRecord OnBand(const std::string& call, const std::string& band) {
    QsoRecord r;
    r.Call = call;
    r.Band = band;
    return r;
}

TEST_F(InstantCheckTest, OtherPositionsFollowOnTheSameBandWithTheirPosition) {
    LogCalls({{"QA1AB", "JO59JW"}});
    ctx.Log.Current().Band = "144M";
    test::AddOtherContact(ctx, "B", 7, OnBand("QA1XY", "144M"));
    test::AddOtherContact(ctx, "MW", 1, OnBand("QA1MW", "1.3G"));
    test::AddOtherContact(ctx, "C", 2, OnBand("QA1BCDEFGH", "144M"));
    test::AddOtherContact(ctx, "LONGNAME", 3, OnBand("QA1LONG", "144M"));
    // The own contact comes first and is listed although LogCalls gave it no band. The others must
    // match the current band, so QA1MW on 1.3G is passed over and QA1BCDEFGH takes row 21.
    InstantCallCheck(ctx, "QA1");
    EXPECT_EQ(h.Row(19, 3, 16), "QA1AB         ");
    EXPECT_EQ(h.Row(20, 3, 16), "QA1XY B       ");
    EXPECT_EQ(h.Row(21, 3, 16), "QA1BCDEFGH C  ");
    EXPECT_EQ(h.Row(22, 3, 16), "QA1LONG LONGN ");  // cut to leave a blank column
    EXPECT_EQ(h.Row(23, 3, 16), std::string(14, ' '));
    EXPECT_EQ(h.AttrAt(9, 20), 0x1E);  // the position in yellow
    EXPECT_EQ(h.AttrAt(3, 20), 0x1F);  // the call in white
}

// The list starts as soon as any position has logged, not only this one.
TEST_F(InstantCheckTest, TypingListsTheOtherPositionsBeforeTheFirstOwnContact) {
    ctx.Station.ChkOn = true;
    ctx.Log.Current().Band = "144M";
    test::AddOtherContact(ctx, "B", 1, OnBand("QA1XY", "144M"));
    h.Keys.Type("QA").Enter();
    CallFieldEditor(ctx, 14, ctx.Log.CurrentRow, 10, ctx.Log.Current().Call);
    EXPECT_EQ(Listed(3, 1), "QA1XY B");
}

TEST_F(InstantCheckTest, OpensTheBlueWindowAndReturnsToTheLogWindow) {
    LogCalls({{"QA1AB", "JO59JW"}});
    ctx.Con.GotoXY(17, 3);
    // No call begins with QX, yet the window opens all the same.
    InstantCallCheck(ctx, "QX");
    EXPECT_EQ(h.AttrAt(1, 19), 0x1F);
    EXPECT_EQ(h.AttrAt(61, 25), 0x1F);
    EXPECT_EQ(h.AttrAt(62, 25), 7);
    EXPECT_EQ(ctx.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    // Colour 15 on background 2 from SetUp: 2 * 16 + 15 = 0x2F.
    EXPECT_EQ(ctx.Con.TextAttr(), 0x2F);
    EXPECT_EQ(ctx.Con.WhereX(), 17);
    EXPECT_EQ(ctx.Con.WhereY(), 3);
}

}  // namespace
}  // namespace teskalo
