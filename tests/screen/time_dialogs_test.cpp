/*
 * Runs the clock dialog and the contact date and time dialog with scripted keys, then checks what
 * was stored and that the caller's screen came back. The keys must be queued before the call,
 * since the dialog reads them until a field ends it and a read past the script throws. Typed
 * characters replace the shown text from its first place on, which is why short inputs still give
 * full values. The clock dialog changes the program's clock and leaves the host time alone; the
 * contact dialog changes a log record and not the clock.
 */
#include "screen/time_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/screen_pattern.h"

namespace teskalo {
namespace {

using test::FillPattern;
using test::Snapshot;

constexpr int kSecondsAt080703 = 8 * 3600 + 7 * 60 + 3;

// Compares the three date parts only, so other fields a date may have play no role.
bool SameDate(const CivilDate& a, const CivilDate& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

// The harness clock stands at 22 Dec 2026 08:07:03, so the dialog shows
// "0807" and "221226"; the caller has a window, cursor and colour of its own.
class TimeDialogTest : public ::testing::Test {
  protected:
    // The snapshot is taken after the window and colour are set and before a dialog opens, so it
    // is the state a closed dialog must return to.
    void SetUp() override {
        FillPattern(h.Screen);
        h.Con.Window(2, 10, 60, 17);
        h.Con.GotoXY(14, 3);
        h.Con.SetTextAttr(0x1F);
        before = Snapshot(h.Screen);
        hostMicros = h.Time.Micros;
    }

    // The dialog's background stays selected, as for any popup whose caller
    // chose its colour; the callers select theirs again.
    void ExpectClosedAndRestored(int dialogBackground) {
        EXPECT_EQ(h.Ctx.Popups.Depth(), 0u);
        EXPECT_EQ(Snapshot(h.Screen), before);
        EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
        EXPECT_EQ(h.Con.WhereX(), 14);
        EXPECT_EQ(h.Con.WhereY(), 3);
        // The low four bits are white text, the high four the dialog's background: 2 gives 0x2F
        // and 5 gives 0x5F, in place of the caller's 0x1F.
        EXPECT_EQ(h.Con.TextAttr(), 0x0F + dialogBackground * 16);
    }

    test::Harness h;
    std::vector<Cell> before;
    int64_t hostMicros = 0;
};

TEST_F(TimeDialogTest, GmtDialogShowsClockInGreenPopup) {
    // With no keys the editor's read throws, leaving the open dialog to look at.
    EXPECT_THROW(GmtDialog(h.Ctx), test::ScriptExhausted);
    EXPECT_EQ(h.CharAt(45, 10), 0xC9);
    EXPECT_EQ(h.CharAt(72, 13), 0xBC);
    // The nine-character title in a popup 28 columns wide starts at 45 + (28 - 9) / 2 = 54.
    EXPECT_EQ(h.Row(10, 54, 62), " GMT OK? ");
    EXPECT_EQ(h.AttrAt(54, 10), 10);
    EXPECT_EQ(h.AttrAt(45, 10), 11);
    EXPECT_EQ(h.Row(11, 46, 71), " TIME : 0807              ");
    EXPECT_EQ(h.Row(12, 46, 71), " DATE : 221226            ");
    EXPECT_EQ(h.AttrAt(46, 11) >> 4, 2);
    EXPECT_EQ(h.AttrAt(71, 12) >> 4, 2);
}

TEST_F(TimeDialogTest, GmtDialogEnterWithoutTypingLeavesClock) {
    // The first Enter leaves the time field for the date field, the second ends the dialog.
    h.Keys.Enter().Enter();
    GmtDialog(h.Ctx);
    // Had the shown "0807" been set, the clock would have lost its 3 seconds.
    EXPECT_EQ(h.Clock.NowMicros(), hostMicros);
    ExpectClosedAndRestored(2);
}

TEST_F(TimeDialogTest, GmtDialogEscOrTabInTimeFieldLeavesTypedTime) {
    h.Keys.Type("1230").Esc();
    GmtDialog(h.Ctx);
    EXPECT_EQ(h.Clock.NowMicros(), hostMicros);
    ExpectClosedAndRestored(2);

    // Tab goes on to the date without taking over the typed time, and Esc then closes the dialog.
    h.Keys.Type("1230").Tab().Esc();
    GmtDialog(h.Ctx);
    EXPECT_EQ(h.Clock.NowMicros(), hostMicros);
    ExpectClosedAndRestored(2);
}

TEST_F(TimeDialogTest, GmtDialogTypedTimeIsSet) {
    struct Case {
        std::string typed;
        int expectedSeconds;
    };
    // The typed text lies over the shown "0807". "A" leaves hour 0 and minute 7, so 420 seconds;
    // "00051" is read as "0005", five minutes past midnight.
    const std::vector<Case> cases = {
        {"1230", 12 * 3600 + 30 * 60},  // seconds start again at 0
        {"A", 7 * 60},                  // "A807": a part that is not a number counts as 0
        {"2", kSecondsAt080703},        // "2807": no such hour, refused silently
        {"00051", 5 * 60},              // the fifth place is typed but not read
    };
    for (const Case& c : cases) {
        // A new harness per case, so a clock set by one case does not become the starting time of
        // the next.
        test::Harness fresh;
        const int64_t host = fresh.Time.Micros;
        fresh.Keys.Type(c.typed).Enter().Esc();
        GmtDialog(fresh.Ctx);
        EXPECT_EQ(fresh.Clock.SecondsSinceMidnight(), c.expectedSeconds) << c.typed;
        EXPECT_TRUE(SameDate(fresh.Clock.Date(), CivilDate{2026, 12, 22})) << c.typed;
        EXPECT_EQ(fresh.Time.Micros, host) << "host clock touched by " << c.typed;
        EXPECT_EQ(fresh.Ctx.Popups.Depth(), 0u);
    }
}

TEST_F(TimeDialogTest, GmtDialogDateFieldSetsDateOnEnter) {
    struct Case {
        std::string typed;
        CivilDate expected;
    };
    // The order is day, month, year. Two-digit years up to 50 fall in 2000 and later, from 51 in
    // the 1900s, as the first two cases show on either side of the border. 2025 is no leap year,
    // so 29 February leaves the old date.
    const std::vector<Case> cases = {
        {"010150", {2050, 1, 1}},  {"010151", {1951, 1, 1}},
        {"290224", {2024, 2, 29}}, {"290225", {2026, 12, 22}},  // no such date: refused silently
        {"15", {2026, 12, 15}},                                 // "151226"
    };
    for (const Case& c : cases) {
        test::Harness fresh;
        // The time was not typed: the date is set all the same.
        fresh.Keys.Enter().Type(c.typed).Enter();
        GmtDialog(fresh.Ctx);
        const CivilDate d = fresh.Clock.Date();
        EXPECT_TRUE(SameDate(d, c.expected))
            << c.typed << " gave " << d.Year << "-" << d.Month << "-" << d.Day;
        EXPECT_EQ(fresh.Clock.SecondsSinceMidnight(), kSecondsAt080703) << c.typed;
        EXPECT_EQ(fresh.Ctx.Popups.Depth(), 0u);
    }
}

TEST_F(TimeDialogTest, GmtDialogUpFromDateReturnsToTime) {
    // Enter goes to the date, Up back to the time, and the second Enter sets 17:45. "0101" over
    // "221226" then gives "010126", 1 January 2026.
    h.Keys.Enter().Ext(key::kUp).Type("1745").Enter().Type("0101").Enter();
    GmtDialog(h.Ctx);
    EXPECT_EQ(h.Clock.SecondsSinceMidnight(), 17 * 3600 + 45 * 60);
    EXPECT_TRUE(SameDate(h.Clock.Date(), CivilDate{2026, 1, 1}));
    ExpectClosedAndRestored(2);
}

// A keyboard that lets time pass before a chosen key is read.
class ClockedKeyboard : public test::ScriptKeyboard {
  public:
    std::function<void(int readIndex)> BeforeRead;

  protected:
    // Calls the hook before the key is handed over, with reads counted from 0, so a test can move
    // the clock while the dialog is waiting.
    PcKey WaitKey() override {
        if (BeforeRead) BeforeRead(reads_++);
        return ScriptKeyboard::WaitKey();
    }

  private:
    int reads_ = 0;
};

TEST(GmtDialogMidnight, ConfirmingShownDateAfterMidnightKeepsNewDay) {
    test::Harness h;
    h.Time.Set(2026, 12, 22, 23, 59, 50);
    ClockedKeyboard keys;
    keys.Enter().Enter();
    // Read 1 is the Enter in the date field. The field still shows 22 December although the day
    // has changed; storing that untouched text would put the clock back a day.
    keys.BeforeRead = [&h](int read) {
        if (read == 1) h.Time.Set(2026, 12, 23, 0, 0, 5);
    };
    // A context of its own, so that the dialog reads from this keyboard instead of the harness's.
    Context ctx{h.Con, keys, h.Clock, h.Disk};
    GmtDialog(ctx);
    EXPECT_TRUE(SameDate(h.Clock.Date(), CivilDate{2026, 12, 23}));
    EXPECT_EQ(h.Clock.NowMicros(), h.Time.Micros);
}

class EditQsoDateTimeTest : public TimeDialogTest {
  protected:
    void SetUp() override {
        // The base setup has to run too: the closing checks compare with the snapshot and window
        // it prepares.
        TimeDialogTest::SetUp();
        h.Ctx.Log.NextQso = 3;
        h.Ctx.Log.CurrentQso = 2;
        QsoRecord& qso = h.Ctx.Log.Slot(2);
        qso.Call = "QA1AB";
        qso.Time = "0807";
        qso.Date = "221226";
    }
};

TEST_F(EditQsoDateTimeTest, ShowsContactInMagentaPopup) {
    EXPECT_THROW(EditQsoDateTime(h.Ctx), test::ScriptExhausted);
    EXPECT_EQ(h.CharAt(35, 10), 0xC9);
    EXPECT_EQ(h.CharAt(62, 13), 0xBC);
    // Seven characters in a popup 28 wide start at 35 + (28 - 7) / 2 = 45.
    EXPECT_EQ(h.Row(10, 45, 51), " QA1AB ");
    EXPECT_EQ(h.Row(11, 36, 48), " TIME : 0807 ");
    EXPECT_EQ(h.Row(12, 36, 50), " DATE : 221226 ");
    EXPECT_EQ(h.AttrAt(36, 11) >> 4, 5);
}

TEST_F(EditQsoDateTimeTest, StoresWhatEnterConfirms) {
    struct Case {
        const char* name;
        std::function<void(test::ScriptKeyboard&)> keys;
        std::string time, date;
    };
    // Enter stores a field; Esc and Tab drop what was typed in it. "3" over "221226" is stored as
    // "321226", so no calendar check is made here, unlike in the clock dialog. "11" over "0807"
    // gives "1107".
    const std::vector<Case> cases = {
        {"Esc in time", [](auto& k) { k.Type("1234").Esc(); }, "0807", "221226"},
        {"time Enter, date Esc", [](auto& k) { k.Type("1234").Enter().Type("01").Esc(); }, "1234",
         "221226"},
        {"date Enter", [](auto& k) { k.Enter().Type("010125").Enter(); }, "0807", "010125"},
        {"Tab skips time", [](auto& k) { k.Type("1234").Tab().Type("3").Enter(); }, "0807",
         "321226"},
        {"date Tab leaves", [](auto& k) { k.Enter().Type("01").Tab(); }, "0807", "221226"},
        {"Down back to time", [](auto& k) { k.Enter().Ext(key::kDown).Type("11").Enter().Enter(); },
         "1107", "221226"},
        {"five places cut to four", [](auto& k) { k.Type("12345").Enter().Esc(); }, "1234",
         "221226"},
    };
    for (const Case& c : cases) {
        // All cases edit the same record, so the fields are put back before each one.
        QsoRecord& qso = h.Ctx.Log.Slot(2);
        qso.Time = "0807";
        qso.Date = "221226";
        c.keys(h.Keys);
        EditQsoDateTime(h.Ctx);
        EXPECT_EQ(qso.Time.Str(), c.time) << c.name;
        EXPECT_EQ(qso.Date.Str(), c.date) << c.name;
        EXPECT_EQ(qso.Call.Str(), "QA1AB") << c.name;
        // A key left over would be read by the next case and upset its script.
        EXPECT_EQ(h.Keys.Remaining(), 0u) << c.name;
        ExpectClosedAndRestored(5);
    }
    EXPECT_EQ(h.Clock.NowMicros(), hostMicros);  // a contact's time is not the clock's
}

}  // namespace
}  // namespace teskalo
