// The Alt-N notebook, opened directly on a fresh context.

#include "app/notebook_view.h"

#include <gtest/gtest.h>

#include "database/band_log.h"
#include "screen/log_window.h"
#include "support/harness.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

// Notebook window: interior screen columns 25..77, rows 3..7. Field columns on screen.
constexpr int kCallCol = 26, kLocCol = 41, kQrbCol = 48, kRemarksCol = 56;

// Holds one scripted run's state in `Ctx`, which outlives the notebook call. A test queues keys,
// calls `Open()`, then checks screen and entries. It can queue more keys and open again on the
// same notes.
struct Notes : Harness {
    Notes() {
        // The notebook needs the entries allocated here and an own position for its distances. The
        // window and green background stand for the entry screen that closing has to bring back.
        AllocateLogbook(Ctx);
        Ctx.OwnPosition = LocatorToPosition("JO59JW");
        Ctx.Con.Window(2, 10, 60, 17);
        Ctx.Con.TextBackground(2);
    }
    // Opens the notebook; false when the keys ran out with it still open.
    bool Open() {
        // The scripted keyboard throws when it has no more keys, so a test can stop in the middle
        // of a field and look at the screen as the operator would see it.
        try {
            OpenNotebook(Ctx);
            return true;
        } catch (const ScriptExhausted&) {
            return false;
        }
    }
    std::string Line(int line, int col, int width) const {
        return Row(2 + line, col, col + width - 1);
    }
    uint16_t Qrb(const std::string& loc) const {
        return QrbAndAzimuth(Ctx.OwnPosition, LocatorToPosition(loc)).DistanceKm;
    }
    // Entries are numbered from 1 and the number is the index itself, so entry 300 needs an array
    // of at least 301.
    const NotebookEntry& Entry(int n) const { return Ctx.Notes.Entries[static_cast<size_t>(n)]; }
    // Only queues keys: the three Enters leave call, locator and remarks. `Fill(11)` thus types
    // Q1AA to Q11AA and ends on the empty entry 12, which counts in `NoteCount`.
    void Fill(int lines) {
        for (int i = 1; i <= lines; ++i)
            Keys.Type(std::string("Q").append(std::to_string(i)) + "AA").Enter().Enter().Enter();
    }
};

TEST(Notebook, FirstUseEntersALineAndMovesToTheNext) {
    Notes n;
    n.Keys.Type("q1xyz").Tab().Type("JO69AB").Enter().Type("sked 1200").Enter();
    EXPECT_FALSE(n.Open());
    EXPECT_EQ(n.Row(19, 46, 77).substr(0, 18), " \x18       -  ONE UP");
    EXPECT_EQ(n.Row(22, 46, 77).substr(0, 30), " CTRL-J  -  COPY RECORD TO LOG");
    EXPECT_EQ(n.Row(23, 46, 77).substr(0, 16), " ESC     -  EXIT");
    EXPECT_NE(n.Row(2, 24, 78).find("CALL\xCD\xCD\xCD\xCD\xCD\xCD\xCDLOC"), std::string::npos);
    EXPECT_EQ(n.Line(1, kCallCol, 6), "Q1XYZ ");
    EXPECT_EQ(n.Line(1, kLocCol, 6), "JO69AB");
    EXPECT_EQ(n.Line(1, kQrbCol, 5), PadNumber(n.Qrb("JO69AB"), 5));
    EXPECT_GT(n.Entry(1).Qrb, 0);
    EXPECT_EQ(n.Line(1, kRemarksCol, 9), "SKED 1200");
    EXPECT_EQ(n.Line(2, 25, 53), std::string(53, ' '));
    // Enter in the remarks has moved to entry 2. `NoteCount` already includes it although it is
    // empty, and `NoteRow` is its line in the window.
    EXPECT_EQ(n.Ctx.Notes.CurrentNote, 2);
    EXPECT_EQ(n.Ctx.Notes.NoteCount, 2);
    EXPECT_EQ(n.Ctx.Notes.NoteRow, 2);
}

TEST(Notebook, CtrlEnterCopiesToTheEntryRowAndCloses) {
    Notes n;
    // Row 5 lies under the popup, so an equal row afterwards shows that the covered text was put
    // back.
    const auto before = n.Row(5);
    // The copy is made from within LOC: the locator just typed has to be taken over without an
    // Enter first.
    n.Keys.Type("Q1XYZ").Tab().Type("JO59JW").Key(Char(key::kCtrlEnter));
    EXPECT_TRUE(n.Open());
    EXPECT_EQ(n.Ctx.Log.Slot(1).Call.Str(), "Q1XYZ");
    EXPECT_EQ(n.Ctx.Log.Slot(1).Loc.Str(), "JO59JW");
    EXPECT_EQ(n.Ctx.Popups.Depth(), 0u);
    EXPECT_EQ(n.Row(5), before);
    EXPECT_EQ(n.Ctx.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
}

TEST(Notebook, QrbOnlyOnEnterAndZeroForABadLocator) {
    struct Case {
        const char* Name;
        const char* Loc;
        bool Enter;
    };
    // The first case has a valid locator but leaves by Tab, so nothing is computed; the second
    // presses Enter on a locator too short to compute from.
    for (const Case c : {Case{"tab", "JO69AB", false}, Case{"four characters", "JO59", true}}) {
        SCOPED_TRACE(c.Name);
        Notes n;
        n.Keys.Type("Q1XYZ").Tab().Type(c.Loc);
        if (c.Enter)
            n.Keys.Enter();
        else
            n.Keys.Tab();
        n.Keys.Type("X");
        EXPECT_FALSE(n.Open());
        EXPECT_EQ(n.Entry(1).Qrb, 0);
        EXPECT_EQ(n.Line(1, kQrbCol, 5), "    0");
        EXPECT_EQ(n.Entry(1).Remarks, "X");  // the cursor went on to the remarks
    }
}

TEST(Notebook, ReopensOnTheLastLineReached) {
    Notes n;
    n.Fill(11);
    n.Keys.Esc();
    EXPECT_TRUE(n.Open());
    EXPECT_EQ(n.Ctx.Notes.NoteCount, 12);
    n.Keys.Type("Q12AA");
    EXPECT_FALSE(n.Open());
    for (int line = 1; line <= 4; ++line) {
        std::string call = std::string("Q").append(std::to_string(line + 8)) + "AA";
        call.resize(5, ' ');
        EXPECT_EQ(n.Line(line, kCallCol, 5), call);
    }
    EXPECT_EQ(n.Line(5, 25, 53), std::string(53, ' '));
    EXPECT_EQ(n.Ctx.Notes.CurrentNote, 12);
    EXPECT_EQ(n.Entry(12).Call, "Q12AA");
}

TEST(Notebook, UpAndDownStopAtTheEnds) {
    Notes n;
    n.Fill(2);                         // entries 1, 2 filled; NoteCount 3
    n.Keys.Ext(key::kDown).Type("Z");  // Down on NoteCount: stays on entry 3
    EXPECT_FALSE(n.Open());
    EXPECT_EQ(n.Ctx.Notes.CurrentNote, 3);
    EXPECT_EQ(n.Entry(3).Call, "Z");

    // This run only closes the notebook by Esc; the next one starts on entry 3 again, from where
    // three Ups go 2, 1, 1.
    n.Keys.Esc();
    EXPECT_TRUE(n.Open());
    n.Keys.Ext(key::kUp).Ext(key::kUp).Ext(key::kUp).Type("Y");  // the third Up stays on 1
    EXPECT_FALSE(n.Open());
    EXPECT_EQ(n.Ctx.Notes.CurrentNote, 1);
    EXPECT_EQ(n.Ctx.Notes.NoteRow, 1);
    EXPECT_EQ(n.Entry(1).Call, "Y1AA");  // typing overwrites from the start
}

TEST(Notebook, UpScrollsTheLinesWhenOnTheTopLine) {
    Notes n;
    n.Fill(11);
    n.Keys.Esc();
    EXPECT_TRUE(n.Open());
    for (int i = 0; i < 4; ++i) n.Keys.Ext(key::kUp);  // from 12 on line 4 to 8 above line 1
    EXPECT_FALSE(n.Open());
    EXPECT_EQ(n.Ctx.Notes.CurrentNote, 8);
    EXPECT_EQ(n.Ctx.Notes.NoteRow, 1);
    EXPECT_EQ(n.Line(1, kCallCol, 4), "Q8AA");
    EXPECT_EQ(n.Line(4, kCallCol, 5), "Q11AA");
    EXPECT_EQ(n.Line(5, kCallCol, 5), "     ");  // entry 12, still empty
}

TEST(Notebook, TheLastLineStaysTheLast) {
    Notes n;
    // Setting the count alone is enough to start on entry 300, because opening goes to the last
    // entry reached.
    n.Ctx.Notes.NoteCount = 300;
    // The third Enter would lead to entry 301. It returns to CALL of entry 300 instead, where B
    // overwrites the Q.
    n.Keys.Type("Q300A").Enter().Enter().Enter().Type("B");
    EXPECT_FALSE(n.Open());
    EXPECT_EQ(n.Ctx.Notes.CurrentNote, 300);
    EXPECT_EQ(n.Ctx.Notes.NoteCount, 300);
    EXPECT_EQ(n.Entry(300).Call, "B300A");
    EXPECT_EQ(n.Row(25, 3, 28), "  Notebook full: 300 lines");
    EXPECT_EQ(n.Line(4, kCallCol, 5), "B300A");

    // Redrawn with a current entry near the end on top, lines past 300 stay blank.
    n.Ctx.Notes.CurrentNote = 298;
    RedrawNotes(n.Ctx, true);
    EXPECT_EQ(n.Line(3, kCallCol, 5), "B300A");
    EXPECT_EQ(n.Line(4, 25, 53), std::string(53, ' '));
    EXPECT_EQ(n.Line(5, 25, 53), std::string(53, ' '));
}

TEST(Notebook, BandChangeEmptiesTheEntriesButKeepsThePlace) {
    Notes n;
    n.Fill(3);
    n.Keys.Esc();
    EXPECT_TRUE(n.Open());
    // Allocating again clears the entry texts but not the counters: three filled lines and the
    // empty one after them still give 4.
    AllocateLogbook(n.Ctx);
    EXPECT_EQ(n.Entry(1).Call, "");
    EXPECT_EQ(n.Ctx.Notes.NoteCount, 4);
}

// In the running program the copied call and locator stand in the entry row as
// soon as the notebook closes, in either layout, over what the row showed before.
TEST(Notebook, CtrlJShowsTheCopiedCallAndLocatorInTheEntryRowAtOnce) {
    struct Case {
        const char* Name;
        bool Serial;
        const char* TypedBefore;  // call and locator already in the row, or none
        const char* NoteLoc;
        const char* ShownLoc;
    };
    // The call typed before is longer than Q1XYZ, so letters left standing would show. The last
    // case needs the old locator blanked, not kept.
    const Case cases[] = {
        {"empty row", false, nullptr, "JO59JW", "JO59JW"},
        {"empty row, SERIAL on", true, nullptr, "JO59JW", "JO59JW"},
        {"row typed before", false, "QM5ABCDEF", "JO59JW", "JO59JW"},
        {"note without locator", false, "QM5ABCDEF", "", "      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::RunningStation s;
        if (c.Serial) s.WriteFile("APRIL.SET", "SERIAL=ON\r\n");
        // Three Tabs suffice because these cases have SERIAL off; with it on, the number field
        // would lie between LOC and the reports.
        if (c.TypedBefore) {
            // Space to LOC, then Tab back through the reports to CALL.
            s.Keys.Type(c.TypedBefore).Key(Char(' ')).Type("JO60AA").Tab().Tab().Tab();
        }
        s.Keys.Ext(key::kAltN).Type("Q1XYZ").Tab().Type(c.NoteLoc).Key(Char(key::kCtrlEnter));
        EXPECT_EQ(s.Run(), -1);  // waiting in CALL
        // The columns depend on the SERIAL layout, so they are asked for after the run has read
        // the settings. They count from the window's edge at screen column 2, hence the + 1 below.
        const LogColumns& col = ContactLineColumns(s.Ctx);
        EXPECT_EQ(s.Row(10, col.Call + 1, col.Call + 10), "Q1XYZ     ");
        EXPECT_EQ(s.Row(10, col.Loc + 1, col.Loc + 6), c.ShownLoc);
        // The stored contact must agree with the row: a note without locator also empties the
        // JO60AA held there.
        EXPECT_EQ(s.Ctx.Log.Current().Loc.Str(), c.NoteLoc);
    }
}

}  // namespace
}  // namespace teskalo
