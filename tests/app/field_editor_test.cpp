/*
 * Drives the call, sent-report and locator editors with scripted keys and checks what they leave
 * behind: the record, the screen cells, the cursor, the exit code and the flags of log, entry and
 * keyer. A test builds a key list from the small helpers; the fixture queues the whole list, then
 * calls the editor on the current record, so the list must hold a key that ends the edit, most
 * often Enter. Screen checks rest on the log window opened in the set-up, which shifts columns by
 * 1 and rows by 9. Table-driven tests share one fixture over their rows, so state left by one row
 * reaches the next unless the loop resets it.
 */
#include "app/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/log_window.h"
#include "support/harness.h"

namespace teskalo {
namespace {

// Loc has no case of its own in the switches below: it is their default. A new enumerator would
// therefore be edited, read and measured as a locator, while SetText would ignore it.
enum class Field { Call, RstSent, Loc };

using Keys = std::vector<PcKey>;

// Makes one plain key of each character, so control characters such as "\t" and "\x1B" can be
// given in the string too. The cast keeps characters above 0x7F from turning negative.
Keys T(const std::string& typed) {
    Keys k;
    for (char c : typed) k.push_back(Char(static_cast<uint8_t>(c)));
    return k;
}
// The round parentheses matter: they ask for `times` copies of one key, where braces would be read
// as a list of keys.
Keys X(uint8_t scan, int times = 1) {
    return Keys(static_cast<size_t>(times), Ext(scan));
}
// Takes the left list by value, so the shared constants below stay unchanged when they begin a
// longer sequence.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// A list of one key rather than a bare key, so that it can be joined to others with +.
const Keys kBackspace = {Char(key::kBackspace)};
const Keys kEnter = {Char(key::kEnter)};

// Gives the column within the log window; Shown adds 1 to reach the screen column.
int ColumnOf(Field f) {
    switch (f) {
        case Field::Call:
            return logcol::kCall;
        case Field::RstSent:
            return logcol::kRstSent;
        default:
            return logcol::kLoc;
    }
}
// These widths must agree with the 10, 3 and 6 that Run hands to the editors, or the screen checks
// read too few or too many cells.
int WidthOf(Field f) {
    return f == Field::Call ? 10 : f == Field::RstSent ? 3 : 6;
}

class FieldEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Columns 2 to 60 and rows 10 to 17, eight contact rows. Window column 1 is screen column
        // 2 and window row 1 is screen row 10, which is where the + 1 and the 9 + in the screen
        // checks come from.
        ctx.Con.Window(2, 10, 60, 17);
        ctx.Con.TextBackground(2);
        ctx.Con.TextColor(15);
        // Waits are recorded instead of slept, so the tests run at full speed and can check the
        // length of a pause.
        ctx.DelayMs = [this](uint32_t ms) { delays.push_back(ms); };
        ctx.Log.CurrentRow = 1;
        ctx.Log.Current().Band = "144M";
    }

    // Contacts 1..n logged with the given calls and locators; the entry row after them.
    void LogContacts(const std::vector<std::pair<std::string, std::string>>& contacts) {
        int n = 0;
        for (const auto& [call, loc] : contacts) {
            QsoRecord& r = ctx.Log.Slot(++n);
            r = EmptyNumberedRecord(n);
            r.Call = call;
            r.Loc = loc;
            r.Band = "144M";
            r.Time = "1200";
        }
        // The entry row is the one where CurrentQso equals NextQso; tests that need a logged
        // contact lower CurrentQso after this call.
        ctx.Log.NextQso = static_cast<uint16_t>(n + 1);
        ctx.Log.CurrentQso = ctx.Log.NextQso;
        // The window holds eight rows, so the entry row stays at the bottom once it is full: 2
        // contacts put it on row 3, 20 contacts on row 8.
        ctx.Log.CurrentRow = static_cast<uint8_t>(std::min(n + 1, 8));
        ctx.Log.Current() = EmptyNumberedRecord(n + 1);
        ctx.Log.Current().Band = "144M";
    }

    // Returns the editor's exit code. Keys that the editor did not read stay queued and would be
    // met by the next call.
    uint8_t Run(Field f, const Keys& keys) {
        // A pause after each extended key: a speed key discards the type-ahead.
        for (PcKey k : keys) {
            h.Keys.Key(k);
            if (k.Extended) h.Keys.Pause(1);
        }
        // Bound before the edit starts, so a key that moves CurrentQso does not redirect the
        // reference to another contact.
        QsoRecord& r = ctx.Log.Current();
        uint8_t& row = ctx.Log.CurrentRow;
        switch (f) {
            case Field::Call:
                return CallFieldEditor(ctx, logcol::kCall, row, 10, r.Call);
            case Field::RstSent:
                return RstFieldEditor(ctx, logcol::kRstSent, row, 3, r.RstSent);
            default:
                return LocFieldEditor(ctx, logcol::kLoc, row, 6, r.Loc);
        }
    }

    // Looks up the current record anew, so after a key that moves to another contact it reads that
    // contact and not the edited one.
    std::string Text(Field f) {
        QsoRecord& r = ctx.Log.Current();
        switch (f) {
            case Field::Call:
                return r.Call.Str();
            case Field::RstSent:
                return r.RstSent.Str();
            default:
                return r.Loc.Str();
        }
    }
    // Changes the record only and draws nothing; what Shown finds afterwards was put on the screen
    // by the editor.
    void SetText(Field f, const std::string& s) {
        QsoRecord& r = ctx.Log.Current();
        if (f == Field::Call) r.Call = s;
        if (f == Field::RstSent) r.RstSent = s;
        if (f == Field::Loc) r.Loc = s;
    }
    // The field's cells on the screen (window column c of line 1 is screen column c + 1).
    std::string Shown(Field f) {
        int col = ColumnOf(f) + 1;
        return h.Row(9 + ctx.Log.CurrentRow, col, col + WidthOf(f) - 1);
    }

    // Must stay declared before ctx, which is bound to a member of it; members are initialised in
    // order of declaration.
    test::Harness h;
    Context& ctx = h.Ctx;
    std::vector<uint32_t> delays;
};

// `initial` is the text before the first key and `expected` the text after Enter, which the loop
// adds to `keys`.
struct EditCase {
    const char* name;
    Field field;
    const char* initial;
    bool insertMode;
    Keys keys;
    const char* expected;
};

TEST_F(FieldEditorTest, EditsTheTextInPlaceAndOnScreen) {
    // An edit starts at place 1. For "insert at 2", Right goes to 2 and x pushes the rest on:
    // QXA1AB. A full call refuses a character even in overwrite mode, while a full report takes
    // it: 599 with 57 typed gives 579, and inserting 4 makes 4599, cut to 459. Backspace removes
    // the last character wherever the cursor stands, so QA1AB with the cursor at 2 becomes QA1A.
    const EditCase cases[] = {
        {"call upper-cased", Field::Call, "", false, T("qa1ab"), "QA1AB"},
        {"call eleventh ignored", Field::Call, "", false, T("qa1abcdefgh"), "QA1ABCDEFG"},
        {"call takes the stroke", Field::Call, "", false, T("qa1ab/p"), "QA1AB/P"},
        {"call ignores signs", Field::Call, "", false, T("q-a.1+"), "QA1"},
        {"overwrite at 2", Field::Call, "QA1AB", false, X(key::kRight) + T("x"), "QX1AB"},
        {"insert at 2", Field::Call, "QA1AB", true, X(key::kRight) + T("x"), "QXA1AB"},
        {"full call refuses even overwrite", Field::Call, "QA1ABCDEFG", false, T("x"),
         "QA1ABCDEFG"},
        {"backspace takes the last", Field::Call, "QA1AB", false, X(key::kRight) + kBackspace,
         "QA1A"},
        {"backspace on empty", Field::Call, "", false, kBackspace, ""},
        {"delete at cursor", Field::Call, "QA1AB", false, X(key::kRight) + X(key::kDelete), "Q1AB"},
        {"delete past the end", Field::Call, "QA", false, X(key::kEnd) + X(key::kDelete), "QA"},
        {"end then left", Field::Call, "QA1AB", false, X(key::kEnd) + X(key::kLeft) + T("x"),
         "QA1AX"},
        {"end appends", Field::Call, "QA", false, X(key::kEnd) + T("1"), "QA1"},
        {"left stops at 1", Field::Call, "QA", false, X(key::kLeft) + T("x"), "XA"},
        {"loc accepts JO59JW", Field::Loc, "", false, T("jo59jw"), "JO59JW"},
        {"loc ignores Y and Z", Field::Loc, "", false, T("jyo59zjw"), "JO59JW"},
        {"loc seventh ignored", Field::Loc, "", false, T("jo59jwk"), "JO59JW"},
        {"loc backspace", Field::Loc, "JO59JW", false, kBackspace + kBackspace, "JO59"},
        {"loc delete", Field::Loc, "JO59JW", false, X(key::kDelete), "O59JW"},
        {"report ignores letters", Field::RstSent, "", false, T("5a9"), "59"},
        {"report overwrite", Field::RstSent, "599", false, T("57"), "579"},
        {"report insert cuts", Field::RstSent, "599", true, T("4"), "459"},
        {"report fourth ignored", Field::RstSent, "", false, T("5995"), "599"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.field, c.initial);
        // Set for every row because the mode outlives an edit.
        ctx.Entry.InsertMode = c.insertMode;
        EXPECT_EQ(Run(c.field, c.keys + kEnter), exitcode::kEnter);
        EXPECT_EQ(Text(c.field), c.expected);
        std::string padded = c.expected;
        // Padding to the full width also catches characters left on the screen after a deletion: a
        // report of 59 must show as "59 ".
        padded.resize(static_cast<size_t>(WidthOf(c.field)), ' ');
        EXPECT_EQ(Shown(c.field), padded);
    }
}

// Places count from 1, so a cursor just behind a full field is at its width plus 1.
struct CursorCase {
    const char* name;
    Field field;
    const char* initial;
    Keys keys;
    int cursor;  // place in the field when the next key is read
};

TEST_F(FieldEditorTest, CursorMovesWithinEachFieldsLimits) {
    // Right stops one place behind the text in the call (QA gives 3), but at the last cell in
    // report and locator, even when they are empty. Typing can still go further: six characters in
    // the locator leave the cursor at 7.
    const CursorCase cases[] = {
        {"call start", Field::Call, "QA1AB", {}, 1},
        {"call right stops after the text", Field::Call, "QA", X(key::kRight, 5), 3},
        {"report right stops at the width", Field::RstSent, "5", X(key::kRight, 5), 3},
        {"loc right stops at the width", Field::Loc, "", X(key::kRight, 9), 6},
        {"end", Field::Call, "QA1AB", X(key::kEnd), 6},
        {"end left left", Field::Call, "QA1AB", X(key::kEnd) + X(key::kLeft, 2), 4},
        {"typing moves on", Field::Call, "", T("qa1"), 4},
        {"backspace goes to the end", Field::Call, "QA1AB", X(key::kRight) + kBackspace, 5},
        {"full loc", Field::Loc, "", T("jo59jw"), 7},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.field, c.initial);
        Run(c.field, c.keys + kEnter);
        // Place 1 is the field's own column, hence the - 1. The position is read after the edit,
        // so this also relies on Enter leaving the cursor where it was.
        EXPECT_EQ(ctx.Con.WhereX(), ColumnOf(c.field) + c.cursor - 1);
        EXPECT_EQ(ctx.Con.WhereY(), ctx.Log.CurrentRow);
    }
}

TEST_F(FieldEditorTest, CallStartShowsTheTextWithOneBlankAfterAFullCall) {
    // SetChar counts from 0 while Row counts from 1: cell (24, 9) is screen column 25 in row 10.
    // The call fills columns 15 to 24, so the Z sits right behind it and must be blanked.
    h.Screen.SetChar(24, 9, 'Z');  // window column 24, just after a full call
    SetText(Field::Call, "QA1ABCDEFG");
    Run(Field::Call, kEnter);
    EXPECT_EQ(h.Row(10, 15, 25), "QA1ABCDEFG ");
}

// Unlike in the tables above, no Enter is added by the loop: `keys` must hold the key that ends
// the edit.
struct CodeCase {
    const char* name;
    Field field;
    Keys keys;
    // Written as plain numbers in the table, so renumbering an exit code fails here even if every
    // use of its name still agrees.
    uint8_t code;
};

TEST_F(FieldEditorTest, ExitCodesOfTheKeyClasses) {
    const Keys enter = kEnter;
    // Rows named "goes on" or "nothing" put Enter behind the key and expect 0. Had the key ended
    // the edit with a code of its own, that code would come back instead.
    const CodeCase cases[] = {
        {"enter call", Field::Call, enter, 0},
        {"enter report", Field::RstSent, enter, 0},
        {"enter loc", Field::Loc, enter, 0},
        {"tab call", Field::Call, T("\t"), 1},
        {"tab report", Field::RstSent, T("\t"), 1},
        {"tab loc", Field::Loc, T("\t"), 1},
        {"space call", Field::Call, T(" "), 2},
        {"space report", Field::RstSent, T(" "), 2},
        {"space loc", Field::Loc, T(" "), 2},
        {"home call", Field::Call, X(key::kHome), 3},
        {"home report", Field::RstSent, X(key::kHome), 3},
        {"home loc", Field::Loc, X(key::kHome), 3},
        {"alt-x call", Field::Call, X(key::kAltX), 254},
        {"alt-x report", Field::RstSent, X(key::kAltX), 254},
        {"alt-x loc", Field::Loc, X(key::kAltX), 254},
        // Messages, the keyboard mode and the speed keys never end an edit.
        {"alt-k goes on in call", Field::Call, X(key::kAltK, 2) + enter, 0},
        {"alt-k goes on in loc", Field::Loc, X(key::kAltK, 2) + enter, 0},
        {"f2 goes on in call", Field::Call, X(key::kF1 + 1) + enter, 0},
        {"f2 goes on in report", Field::RstSent, X(key::kF1 + 1) + enter, 0},
        {"f10 goes on in loc", Field::Loc, X(key::kF10) + enter, 0},
        {"insert goes on in report", Field::RstSent, X(key::kInsert) + enter, 0},
        {"insert goes on in call", Field::Call, X(key::kInsert) + enter, 0},
        {"speed goes on in call", Field::Call, X(key::kCtrlRight) + enter, 0},
        {"speed goes on in report", Field::RstSent, X(key::kCtrlPgUp) + enter, 0},
        {"ratio goes on in loc", Field::Loc, X(key::kCtrlF4) + enter, 0},
        {"alt-p call", Field::Call, X(key::kAltP), 6},
        {"alt-p nothing in report", Field::RstSent, X(key::kAltP) + enter, 0},
        {"alt-s nothing in loc", Field::Loc, X(key::kAltS) + enter, 0},
        {"alt-f nothing on the entry row", Field::Call, X(key::kAltF) + enter, 0},
        {"up on the first contact", Field::Call, X(key::kUp) + enter, 0},
        {"down on the entry row", Field::Loc, X(key::kDown) + enter, 0},
        {"pgup on the first contact", Field::Loc, X(key::kPgUp) + enter, 0},
        {"plus ignored in call", Field::Call, T("+") + enter, 0},
        {"escape goes on", Field::Call, T("\x1B") + enter, 0},
        {"unknown extended key", Field::Call, X(0x01) + enter, 0},
        {"control character", Field::Loc, T("\x01") + enter, 0},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With both at 1 the entry row is also the first contact, so Up, PgUp and Down have
        // nowhere to go and Alt-F finds no logged contact.
        ctx.Log.NextQso = 1;
        ctx.Log.CurrentQso = 1;
        EXPECT_EQ(Run(c.field, c.keys), c.code);
        h.Keys.FlushKeys();  // an unread Esc of the keyboard-mode cases
    }
}

TEST_F(FieldEditorTest, PlusInLocCompletesAfterAPauseAndAsksForF3) {
    // No Enter is queued: the plus itself ends the edit with Enter's code.
    EXPECT_EQ(Run(Field::Loc, T("jo59jw+")), exitcode::kEnter);
    EXPECT_EQ(Text(Field::Loc), "JO59JW");
    EXPECT_TRUE(ctx.Entry.SendF3Pending);
    // Comparing the whole list proves that there was exactly one wait, of 100 ms.
    EXPECT_EQ(delays, std::vector<uint32_t>{100});
}

TEST_F(FieldEditorTest, PagesGiveCode8InCallAndLocAnd3InTheReports) {
    // Twenty contacts leave room for a full page either way from contact 10: 10 - 8 = 2 and 10 + 8
    // = 18. The arrows move by one, to 9 and 11.
    std::vector<std::pair<std::string, std::string>> contacts(20, {"QA1AB", "JO59JW"});
    const struct {
        Field field;
        uint8_t scan;
        uint8_t code;
        int qsoAfter;
    } cases[] = {
        {Field::Call, key::kPgUp, 8, 2},     {Field::RstSent, key::kPgUp, 3, 2},
        {Field::Loc, key::kPgUp, 8, 2},      {Field::Call, key::kPgDn, 8, 18},
        {Field::RstSent, key::kPgDn, 3, 18}, {Field::Loc, key::kPgDn, 8, 18},
        {Field::Call, key::kUp, 3, 9},       {Field::Loc, key::kDown, 3, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scan " << int(c.scan));
        LogContacts(contacts);
        // Has to follow LogContacts, which puts the log on the entry row.
        ctx.Log.CurrentQso = 10;
        ctx.Log.CurrentRow = 4;
        EXPECT_EQ(Run(c.field, X(c.scan)), c.code);
        EXPECT_EQ(ctx.Log.CurrentQso, c.qsoAfter);
    }
}

TEST_F(FieldEditorTest, WipeActsOnTheEntryRowOnly) {
    LogContacts({{"QA1AB", "JO59JW"}, {"QA2XY", "JO60AA"}});
    QsoRecord& entry = ctx.Log.Current();
    entry.Date = "221226";
    entry.Time = "0807";
    entry.Loc = "JN49AA";
    entry.RstSent = "599";
    entry.Points = 12;
    // Assigning to the record draws nothing, so the locator is written to the screen by hand;
    // otherwise the blank cells checked below would prove nothing.
    ctx.Con.GotoXY(logcol::kLoc, ctx.Log.CurrentRow);
    ctx.Con.Write("JN49AA");
    EXPECT_EQ(Run(Field::Call, T("qm5abc") + X(key::kAltF8)), exitcode::kWipe);
    EXPECT_EQ(entry.Call.Str(), "");
    EXPECT_EQ(entry.Loc.Str(), "");
    EXPECT_EQ(entry.Date.Str(), "");
    EXPECT_EQ(entry.Time.Str(), "");
    EXPECT_EQ(entry.Points, 0);
    // The report and the contact number survive the wipe. Two contacts are logged, so the entry is
    // number 3, right-aligned in four characters.
    EXPECT_EQ(entry.RstSent.Str(), "599");
    EXPECT_EQ(entry.Number.Str(), "   3");
    EXPECT_EQ(h.Row(9 + ctx.Log.CurrentRow, logcol::kLoc + 1, logcol::kLoc + 6), "      ");

    // On a logged contact Alt-F8 must neither end the edit nor clear anything, so Enter is needed
    // to finish.
    ctx.Log.CurrentQso = 1;
    ctx.Log.CurrentRow = 1;
    EXPECT_EQ(Run(Field::Loc, X(key::kAltF8) + kEnter), exitcode::kEnter);
    EXPECT_EQ(ctx.Log.Slot(1).Call.Str(), "QA1AB");
    EXPECT_EQ(ctx.Log.Slot(1).Loc.Str(), "JO59JW");
}

TEST_F(FieldEditorTest, AltDigitsSelectTheBand) {
    // The digit keys have consecutive scan codes, so kAlt1 + 4 is Alt-5 and selects band 5; Alt-0
    // stands for band 10.
    const struct {
        uint8_t scan;
        int band;
    } cases[] = {{key::kAlt1 + 4, 5}, {key::kAlt1 + 8, 9}, {key::kAlt0, 10}};
    for (const auto& c : cases) {
        ctx.Log.CurrentBand = 4;  // microwave bands share one log: only the band changes
        EXPECT_EQ(Run(Field::Call, T("qa") + X(c.scan)), exitcode::kBandChange);
        EXPECT_EQ(ctx.Log.CurrentBand, c.band);
    }
    // From 144 MHz the band's log is loaded again and the typed call is dropped.
    ctx.Log.LogName = "TEST";
    // kAlt1 + 1 asks for band 2, which is already set, so the emptied call and not the band number
    // shows that the reload took place.
    ctx.Log.CurrentBand = 2;
    EXPECT_EQ(Run(Field::Call, T("qa1ab") + X(key::kAlt1 + 1)), exitcode::kBandChange);
    EXPECT_EQ(ctx.Log.CurrentBand, 2);
    EXPECT_EQ(ctx.Log.Current().Call.Str(), "");

    ctx.Log.CurrentBand = 4;
    // Alt-7 is ignored in the report field: the edit goes on to Enter and the band stays 4.
    EXPECT_EQ(Run(Field::RstSent, X(key::kAlt1 + 6) + kEnter), exitcode::kEnter);
    EXPECT_EQ(ctx.Log.CurrentBand, 4);
}

TEST_F(FieldEditorTest, AltF1AndF2ChangeTheModeOfTheEntryRow) {
    ctx.Log.CurrentMode = 1;
    EXPECT_EQ(Run(Field::Call, X(key::kAltF2)), exitcode::kPageOrMode);
    EXPECT_EQ(ctx.Log.CurrentMode, 2);
    EXPECT_EQ(Run(Field::Call, X(key::kAltF1)), exitcode::kPageOrMode);
    // The mode is looked at only after this second Alt-F1, when it must be 4. In the locator the
    // same key then changes nothing.
    EXPECT_EQ(Run(Field::Call, X(key::kAltF1)), exitcode::kPageOrMode);
    EXPECT_EQ(ctx.Log.CurrentMode, 4);
    EXPECT_EQ(Run(Field::Loc, X(key::kAltF1) + kEnter), exitcode::kEnter);
    EXPECT_EQ(ctx.Log.CurrentMode, 4);
}

TEST_F(FieldEditorTest, AltIToggesInsertModeAndTheCursorShape) {
    // Switched on in one field and off in another, which shows that the mode belongs to the whole
    // entry and lasts from one edit to the next.
    Run(Field::RstSent, X(key::kAltI) + kEnter);
    EXPECT_TRUE(ctx.Entry.InsertMode);
    EXPECT_EQ(ctx.Con.GetCursorShape(), CursorShape::Block);
    Run(Field::Loc, X(key::kAltI) + kEnter);
    EXPECT_FALSE(ctx.Entry.InsertMode);
    EXPECT_EQ(ctx.Con.GetCursorShape(), CursorShape::Underline);
}

TEST_F(FieldEditorTest, CallEditsAfterTheExchangeMarkTheCallChanged) {
    // The flag needs both conditions: the call has already been sent and its text really changes.
    // Moving the cursor does not count, nor does typing before the call is sent.
    const struct {
        const char* name;
        bool callSent;
        Keys keys;
        bool changed;
    } cases[] = {
        {"typed", true, T("x"), true},
        {"backspace", true, kBackspace, true},
        {"delete", true, X(key::kDelete), true},
        {"cursor only", true, X(key::kEnd) + X(key::kLeft), false},
        {"not sent", false, T("x"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(Field::Call, "QA1AB");
        ctx.Entry.CallSent = c.callSent;
        // Cleared for each row, so that a true left by the row before cannot pass for this one's
        // result.
        ctx.Entry.CallChangedAfterSend = false;
        Run(Field::Call, c.keys + kEnter);
        EXPECT_EQ(ctx.Entry.CallChangedAfterSend, c.changed);
    }
}

TEST_F(FieldEditorTest, FirstCharacterStopsACqCallButNotAQueuedMessage) {
    const std::string cq = std::string("CQ TEST QA1AB") + kEndOfLoopMark;
    // The end-of-loop mark tells a CQ call from a message in the queue. With the mark, the first
    // typed character empties the queue; without it, "TU 599 " stays whole and the loop is not
    // paused. An idle keyer has nothing to drop, but the loop is paused all the same.
    const struct {
        const char* name;
        std::string queue;
        std::string after;
        bool paused;
    } cases[] = {
        {"idle keyer", "", "", true},
        {"cq call going out", cq, "", true},
        {"f2 message going out", "TU 599 ", "TU 599 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.Keyer.CwSendQueue = c.queue;
        ctx.Keyer.CqLoopPaused = false;
        Run(Field::Call, T("q") + kEnter);
        EXPECT_EQ(ctx.Keyer.CwSendQueue.Str(), c.after);
        EXPECT_EQ(ctx.Keyer.CqLoopPaused, c.paused);
    }
}

TEST_F(FieldEditorTest, TypingInReportOrLocNeverStopsTheKeyer) {
    const std::string cq = std::string("CQ") + kEndOfLoopMark;
    // The same kind of marked queue that typing in the call field would empty; here it must be
    // intact after both edits.
    ctx.Keyer.CwSendQueue = cq;
    Run(Field::Loc, T("j") + kEnter);
    Run(Field::RstSent, T("5") + kEnter);
    EXPECT_EQ(ctx.Keyer.CwSendQueue.Str(), cq);
}

TEST_F(FieldEditorTest, EscapeAbortsTheSending) {
    ctx.Keyer.CwSendQueue = "TU 599 ";
    EXPECT_EQ(Run(Field::RstSent, T("\x1B") + kEnter), exitcode::kEnter);
    // The aborted queue ends as a single space, not as an empty string. Esc does not end the edit,
    // so Enter follows it.
    EXPECT_EQ(ctx.Keyer.CwSendQueue.Str(), " ");
}

TEST_F(FieldEditorTest, InsertInCallChecksForADupeAndKeepsTheCursor) {
    LogContacts({{"QA1AB", "JO59JW"}});
    // Insert runs the dupe check here; insert mode is switched by Alt-I.
    EXPECT_EQ(Run(Field::Call, T("qa1ab") + X(key::kInsert) + kEnter), exitcode::kEnter);
    EXPECT_TRUE(ctx.Entry.DupeFlag);
    // The check must give back the log window, as the editor's coordinates are relative to it.
    // Five typed characters put the cursor at place 6, column kCall + 5.
    EXPECT_EQ(ctx.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(ctx.Con.WhereX(), logcol::kCall + 5);

    // A new edit of the call starts with the flag cleared.
    EXPECT_EQ(Run(Field::Call, kEnter), exitcode::kEnter);
    // The record still holds the duplicate QA1AB, so a false flag can only come from the reset at
    // the start of the edit.
    EXPECT_FALSE(ctx.Entry.DupeFlag);
}

TEST_F(FieldEditorTest, AltMLeavesTimeCountingOnAndWhiteOnGreen) {
    std::vector<bool> countingDuringSaver;  // the saver's frame waits see the flag
    // Replaces the recording set up by the fixture: each wait now samples the flag while the saver
    // is running.
    ctx.DelayMs = [&](uint32_t) { countingDuringSaver.push_back(ctx.Keyer.ActiveTimeCounting); };
    // Makes the attribute 0x23 beforehand, so that 0x2F at the end (background 2, colour 15) shows
    // that the colours were really set again.
    ctx.Con.TextColor(3);
    EXPECT_EQ(Run(Field::Call, X(key::kAltM) + kEnter), exitcode::kEnter);
    for (bool counting : countingDuringSaver) EXPECT_FALSE(counting);
    EXPECT_TRUE(ctx.Keyer.ActiveTimeCounting);
    EXPECT_EQ(ctx.Con.TextAttr(), 0x2F);
}

TEST_F(FieldEditorTest, InstantCheckRunsWhileTypingWithChkOn) {
    LogContacts({{"QA1AB", "JO59JW"}, {"QA2XY", "JO60AA"}, {"QM5ABC", "JN49AA"}});
    ctx.Station.ChkOn = true;
    // QA fits the first two contacts and not QM5ABC, so the third row of the list must be blank.
    Run(Field::Call, T("qa") + kEnter);
    EXPECT_EQ(h.Row(19, 3, 9), "QA1AB  ");
    EXPECT_EQ(h.Row(20, 3, 9), "QA2XY  ");
    EXPECT_EQ(h.Row(21, 3, 9), "       ");
    // The record still holds QA and a new edit starts at place 1, hence End before the 1. QA1
    // leaves one match, and the blank second row shows that the longer list was erased.
    Run(Field::Call, X(key::kEnd) + T("1") + kEnter);
    EXPECT_EQ(h.Row(19, 3, 9), "QA1AB  ");
    EXPECT_EQ(h.Row(20, 3, 9), "       ");
    // The log window is current again, with the cursor in the field.
    EXPECT_EQ(ctx.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(ctx.Con.WhereX(), logcol::kCall + 3);

    // In the locator field the search goes by locator: JN fits only JN49AA, and the call logged
    // with it is listed.
    Run(Field::Loc, T("jn") + kEnter);
    EXPECT_EQ(h.Row(19, 3, 9), "QM5ABC ");
    EXPECT_EQ(h.Row(20, 3, 9), "       ");
}

TEST_F(FieldEditorTest, InstantCheckStaysQuietWithoutChkOrWithoutContacts) {
    // Each half of the test lacks one condition: first there is a contact but the check is off,
    // then the check is on but the log is empty.
    LogContacts({{"QA1AB", "JO59JW"}});
    Run(Field::Call, T("qa") + kEnter);
    EXPECT_EQ(h.AttrAt(3, 19), 7);  // the check window was never opened
    ctx.Station.ChkOn = true;
    // An empty list skips the loop and sets NextQso back to 1, so no logged contact is left to
    // search.
    LogContacts({});
    Run(Field::Call, T("qa") + kEnter);
    EXPECT_EQ(h.AttrAt(3, 19), 7);
}

}  // namespace
}  // namespace teskalo
