// The call/locator database through the real start-up and entry loop, and its
// file handling on awkward CALL_LOC.DAT files.

#include "database/call_loc_database.h"

#include <gtest/gtest.h>

#include "app/entry_loop.h"
#include "app/startup.h"
#include "database/band_log.h"
#include "database/dbase_command.h"
#include "platform/files/runtime_error.h"
#include "support/harness.h"
#include "support/running_station.h"
#include "support/screen_pattern.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

const std::string kQ1xyzFile = "Q1XYZ   JO59JW\r\nQ1XYZ   JO69AB\r\n";

// A station started as APRIL with the database switched on or off in its parameter file.
struct Station : test::RunningStation {
    explicit Station(bool dbaseOn = true) : RunningStation(dbaseOn) {}
    Station& Contact(const std::string& call, const std::string& loc) {
        RunningStation::Contact(call, loc);
        return *this;
    }
    Station& Quit() {
        RunningStation::Quit();
        return *this;
    }
    std::string Loc() const { return Ctx.Log.Slot(Ctx.Log.NextQso).Loc.Str(); }
};

TEST(CallLocDatabase, LookupShowsEveryLocatorAndFillsTheLast) {
    Station s;
    s.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    s.Keys.Type("Q1XYZ").Enter();
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.Row(19, 1, 14), "JO59JW JO69AB ");
    EXPECT_EQ(s.AttrAt(1, 19) >> 4, 4);
    EXPECT_EQ(s.AttrAt(14, 19) >> 4, 4);
    EXPECT_EQ(s.Loc(), "JO69AB");
    EXPECT_EQ(s.Row(10, 39, 44), "JO69AB");
    EXPECT_TRUE(s.Ctx.Db.Found);
    EXPECT_EQ(s.Ctx.Db.FoundCount, 2);
}

TEST(CallLocDatabase, ALocatorTheOperatorBroughtInStays) {
    // Copied from the notebook with Ctrl-J, the call then leaves CALL.
    Station s;
    s.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    s.Keys.Ext(key::kAltN).Type("Q1XYZ").Tab().Type("JO60AA").Key(Char(key::kCtrlEnter));
    s.Keys.Enter();
    s.Run();
    EXPECT_EQ(s.Loc(), "JO60AA");
    EXPECT_EQ(s.Row(19, 1, 14), "JO59JW JO69AB ");  // the known locators are still shown

    // Typed in LOC, then back to CALL with Space; Alt-P keeps it too.
    Station typed;
    typed.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    typed.Keys.Type("Q1XYZ ").Type("JO60AA ").Key(Char(' ')).Type("JO61");
    typed.Keys.Key(Char(' ')).Ext(key::kAltP);
    typed.Run();
    EXPECT_EQ(typed.Loc(), "JO61AA");

    // What the database filled in follows the call when it is changed.
    Station changed;
    changed.WriteFile("CALL_LOC.DAT", kQ1xyzFile + "Q2AB    KP20LE\r\n");
    changed.Keys.Type("Q1XYZ").Tab().Tab().Tab();  // looked up, then back through the reports
    changed.Keys.Ext(key::kEnd);
    for (int i = 0; i < 5; ++i) changed.Keys.Key(Char(key::kBackspace));
    changed.Keys.Type("Q2AB").Enter();
    changed.Run();
    EXPECT_EQ(changed.Loc(), "KP20LE");
}

TEST(CallLocDatabase, CompletionLearnsOnlyNewLocators) {
    struct Case {
        const char* Name;
        const char* Typed;  // over the filled-in locator
        std::string Want;
    };
    const Case cases[] = {
        {"known locator", "", kQ1xyzFile},
        {"new locator", "JO79CD", kQ1xyzFile + "Q1XYZ   JO79CD\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Station s;
        s.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
        s.Contact("Q1XYZ", c.Typed).Quit();
        EXPECT_EQ(s.Run(), 0);
        EXPECT_EQ(s.Ctx.Log.Slot(1).Loc.Str(), std::string(*c.Typed ? c.Typed : "JO69AB"));
        EXPECT_EQ(s.ReadFile("CALL_LOC.DAT"), c.Want);
    }
}

TEST(CallLocDatabase, ShortCallIsPaddedAndIsNoPrefixOfLongerOnes) {
    Station s;
    s.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    s.Keys.Type("Q1XY").Enter();
    EXPECT_EQ(s.Run(), -1);
    EXPECT_FALSE(s.Ctx.Db.Found);
    EXPECT_EQ(s.Loc(), "");
    EXPECT_EQ(s.Row(19, 1, 7), std::string(7, ' '));

    Station t;
    t.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    t.Contact("Q1XY", "KO01AB").Quit();
    EXPECT_EQ(t.Run(), 0);
    EXPECT_EQ(t.ReadFile("CALL_LOC.DAT"), kQ1xyzFile + "Q1XY    KO01AB\r\n");
}

TEST(CallLocDatabase, DupeLearnsANewLocatorOnceAndAKnownOneNever) {
    Station s;
    s.Contact("Q1AB", "JO59JW").Contact("Q1AB", "JO59JW").Contact("Q1AB", "KO11AA");
    s.Contact("Q1AB", "KO11AA").Quit();
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.ReadFile("CALL_LOC.DAT"), "Q1AB    JO59JW\r\nQ1AB    KO11AA\r\n");
}

TEST(CallLocDatabase, OffOnlyCountsTheFile) {
    Station s(false);
    s.WriteFile("CALL_LOC.DAT", kQ1xyzFile + "Q2AB    JN00AA");
    s.Contact("Q1XYZ", "JO79CD");
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.Ctx.Db.DbCount, 3);
    EXPECT_TRUE(s.Ctx.Db.Entries.empty());
    EXPECT_EQ(s.Ctx.Log.Slot(1).Loc.Str(), "JO79CD");
    EXPECT_EQ(s.ReadFile("CALL_LOC.DAT"), kQ1xyzFile + "Q2AB    JN00AA");
    bool shown = false;
    for (int row = 2; row <= 22; ++row)
        if (s.Row(row, 62, 80).find("DB SIZE") != std::string::npos) {
            EXPECT_EQ(s.Row(row, 62, 80).substr(12, 5), "    3") << s.Row(row, 62, 80);
            shown = true;
        }
    EXPECT_TRUE(shown);
}

TEST(CallLocDatabase, MissingFileIsCreatedEmptyAndFilledAtQuit) {
    Station s;
    s.Contact("Q1AB", "JO59JW").Quit();
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.ReadFile("CALL_LOC.DAT"), "Q1AB    JO59JW\r\n");
}

// Loading awkward files directly.
struct Db : Harness {
    Db() { Ctx.Station.DbaseOn = true; }
    void Load(const std::string& bytes) {
        WriteFile("CALL_LOC.DAT", bytes);
        OpenCallDatabase(Ctx);
    }
    std::string Loc() const { return Ctx.Log.Slot(Ctx.Log.NextQso).Loc.Str(); }
};

TEST(CallLocDatabase, EveryLineEndIsReadAndEveryLineWrittenBackWhole) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Entries;
    };
    const std::string ctl = std::string("Q1\x1B[2J\x07\x00Z  JO59JW", 17);
    const Case cases[] = {
        {"25 characters", "Q1XYZ   JO59JWABCDEFGHIJK\r\n", {"Q1XYZ   JO59JWABCDEFGHIJK"}},
        {"LF alone, no final end",
         "Q1A     JO59JW\nQ1B     JO69AB",
         {"Q1A     JO59JW", "Q1B     JO69AB"}},
        {"CR alone", "Q1A     JO59JW\rQ1B     JO69AB\r", {"Q1A     JO59JW", "Q1B     JO69AB"}},
        {"LF then CR ends two lines", "Q1A     JO59JW\n\rQ1B", {"Q1A     JO59JW", "", "Q1B"}},
        {"empty lines", "\r\n\r\nQ1A     JO59JW\r\n", {"", "", "Q1A     JO59JW"}},
        {"control characters", ctl + "\r\n", {ctl}},
        {"short line", "Q1A\r\n", {"Q1A"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Db d;
        d.Load(c.Bytes);
        EXPECT_EQ(d.Ctx.Db.Entries, c.Entries);
        EXPECT_EQ(d.Ctx.Db.DbCount, static_cast<int>(c.Entries.size()));
        SaveCallDatabase(d.Ctx);
        std::string want;
        for (const auto& e : c.Entries) want += e + "\r\n";
        EXPECT_EQ(d.ReadFile("CALL_LOC.DAT"), want);
    }
}

TEST(CallLocDatabase, OnlyTheFirstNineteenCharactersOfALineAreSearched) {
    Db d;
    AllocateLogbook(d.Ctx);
    d.Load("Q1XYZ   JO59JWABCDEFGHIJK\r\nABCDEFGHIJKLMNOPQRSQ1XYZ   JO69AB\r\n");
    d.Ctx.Con.Window(2, 10, 60, 17);
    LookupCall(d.Ctx, "Q1XYZ");
    EXPECT_EQ(d.Ctx.Db.FoundCount, 1);
    EXPECT_EQ(d.Loc(), "JO59JW");
}

TEST(CallLocDatabase, LookupOfOddEntriesStaysInsideItsArea) {
    Db d;
    AllocateLogbook(d.Ctx);
    std::string file;
    // Enough locators to fill the area and scroll it, one without a locator,
    // one of control characters.
    for (int i = 10; i < 80; ++i) file += "Q1XYZ   JO" + std::to_string(i) + "AA\r\n";
    file += "Q1XYZ   \r\n";
    file += std::string("Q1XYZ   \x1B\x0C\x08\x09\x7F\r\n", 15);
    d.Load(file + "Q1XYZ   JO59JWXYZ\r\n");
    const auto before = d.Row(18);
    d.Ctx.Con.Window(2, 10, 60, 17);
    LookupCall(d.Ctx, "Q1XYZ");
    EXPECT_EQ(d.Ctx.Db.FoundCount, 73);
    EXPECT_EQ(d.Ctx.Db.FoundLocators.size(), 73u);
    EXPECT_EQ(d.Row(18), before);
    for (int row = 19; row <= 25; ++row) EXPECT_EQ(d.Row(row, 57, 80), std::string(24, ' '));
    std::string area;
    for (int row = 19; row <= 25; ++row) area += d.Row(row, 1, 56);
    EXPECT_NE(area.find("JO79AA  \x1B\x0C\x08\x09\x7F JO59JW "), std::string::npos) << area;
    EXPECT_EQ(d.Loc(), "JO59JW");
    EXPECT_EQ(d.Ctx.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
}

TEST(CallLocDatabase, LongFileKeepsNineThousandAndIsNeverCutDown) {
    Db d;
    std::string file;
    for (int i = 0; i < 9005; ++i) file.append("Q").append(std::to_string(i)).append("\r\n");
    d.Keys.Esc();  // the notice of the long file
    d.Load(file);
    EXPECT_EQ(d.Ctx.Db.DbCount, 9000);
    EXPECT_EQ(d.Ctx.Db.Entries.back(), "Q8999");
    EXPECT_EQ(d.Keys.Remaining(), 0u);

    AllocateLogbook(d.Ctx);
    AddCallLocator(d.Ctx, "Q1NEW", "JO59JW");
    EXPECT_EQ(d.Row(25, 3, 37).substr(0, 30), "  DBASE full - no more entries");
    d.Ctx.Con.Window(3, 25, 37, 25);
    d.Ctx.Con.ClrScr();
    AddCallLocator(d.Ctx, "Q2NEW", "JO59JW");
    EXPECT_EQ(d.Row(25, 3, 37), std::string(35, ' '));  // said once
    EXPECT_EQ(d.Ctx.Db.DbCount, 9000);

    d.Keys.Esc();  // the notice again, at the save
    SaveCallDatabase(d.Ctx);
    EXPECT_EQ(d.ReadFile("CALL_LOC.DAT"), file);
    EXPECT_EQ(d.Keys.Remaining(), 0u);
}

TEST(CallLocDatabase, SearchListsTwentyTwoToAPage) {
    std::string file;
    for (int i = 0; i < 23; ++i)
        file.append("Q").append(std::to_string(10 + i)).append("AB   JO59JW\r\n");
    file += "Q9ZZ    JO69AB\r\n";
    {
        Db d;
        d.Load(file);
        d.Keys.Type("jo59").Enter();
        EXPECT_THROW(SearchDatabase(d.Ctx), ScriptExhausted);  // waits at the page end
        EXPECT_NE(d.Row(2, 50, 76).find("FOUND in DBASE"), std::string::npos);
        EXPECT_EQ(d.Row(3, 51, 75), "     1  Q10AB   JO59JW   ");
        EXPECT_EQ(d.Row(24, 51, 75), "    22  Q31AB   JO59JW   ");
        EXPECT_EQ(d.Ctx.Con.GetCursorShape(), CursorShape::Hidden);
    }
    {
        Db d;
        d.Load(file);
        const auto before = d.Row(10);
        d.Keys.Type("JO59").Enter().Type(" ").Type(" ");
        SearchDatabase(d.Ctx);
        EXPECT_EQ(d.Keys.Remaining(), 0u);
        EXPECT_EQ(d.Ctx.Popups.Depth(), 0u);
        EXPECT_EQ(d.Row(10), before);
    }
    {
        Db d;
        d.Load(file);
        d.Keys.Type("JO59").Enter().Esc();  // Esc at the page end ends it at once
        SearchDatabase(d.Ctx);
        EXPECT_EQ(d.Ctx.Popups.Depth(), 0u);
    }
}

TEST(CallLocDatabase, SearchWithoutMatchSaysSo) {
    for (const char* text : {"", "X9"}) {
        SCOPED_TRACE(text);
        Db d;
        d.Load(kQ1xyzFile + "Q1XYZ   JO59JW0123456789ABCDEF\r\n");
        d.Keys.Type(text).Enter();
        EXPECT_THROW(SearchDatabase(d.Ctx), ScriptExhausted);
        EXPECT_EQ(d.Row(3, 51, 75), "  Nothing found...       ");
    }
    Db d;
    d.Load(kQ1xyzFile + "Q1XYZ   JO59JW0123456789ABCDEF\r\n");
    d.Keys.Type("0123").Enter();
    EXPECT_THROW(SearchDatabase(d.Ctx), ScriptExhausted);
    // A 19-character entry is cut at the frame, never wrapped onto the next line.
    EXPECT_EQ(d.Row(3, 51, 76), "     1  Q1XYZ   JO59JW012\xBA");
    EXPECT_EQ(d.Row(4, 51, 75), std::string(25, ' '));
}

TEST(CallLocDatabase, EscGivesTheSearchUp) {
    Db d;
    d.Load(kQ1xyzFile + "Q1XYZ   JO59JW\r\n");
    test::FillPattern(d.Screen);
    const std::vector<Cell> before = test::Snapshot(d.Screen);
    d.Keys.Type("Q1").Esc();
    SearchDatabase(d.Ctx);  // returns at once: nothing is listed, no key awaited
    EXPECT_EQ(d.Keys.Remaining(), 0u);
    EXPECT_EQ(d.Ctx.Popups.Depth(), 0u);
    EXPECT_EQ(test::Snapshot(d.Screen), before);
}

TEST(DbaseCommand, SwitchesSavesAndLoads) {
    Db d;
    AllocateLogbook(d.Ctx);
    d.Load(kQ1xyzFile);
    AddCallLocator(d.Ctx, "Q2AB", "JN00AA");
    DbaseCommand(d.Ctx);
    EXPECT_FALSE(d.Ctx.Station.DbaseOn);
    EXPECT_EQ(d.Row(7, 47, 49), "OFF");
    EXPECT_EQ(d.ReadFile("CALL_LOC.DAT"), kQ1xyzFile + "Q2AB    JN00AA\r\n");
    EXPECT_TRUE(d.Ctx.Db.Entries.empty());
    EXPECT_EQ(d.Ctx.Db.DbCount, 3);
    AddCallLocator(d.Ctx, "Q3AB", "JN00AA");  // off: nothing is learnt
    EXPECT_EQ(d.Ctx.Db.DbCount, 3);

    d.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    DbaseCommand(d.Ctx);
    EXPECT_TRUE(d.Ctx.Station.DbaseOn);
    EXPECT_EQ(d.Row(7, 47, 49), "ON ");
    EXPECT_EQ(d.Ctx.Db.DbCount, 2);
}

TEST(DbaseCommand, MissingFileStartsAnEmptyDatabase) {
    Db d;
    AllocateLogbook(d.Ctx);
    d.Ctx.Station.DbaseOn = false;
    DbaseCommand(d.Ctx);
    EXPECT_EQ(d.Row(7, 47, 49), "ON ");
    AddCallLocator(d.Ctx, "Q2AB", "JN00AA");
    EXPECT_EQ(d.Ctx.Db.DbCount, 1);
    // The file appears meanwhile: its lines were never loaded and are kept.
    d.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    DbaseCommand(d.Ctx);
    EXPECT_EQ(d.ReadFile("CALL_LOC.DAT"), kQ1xyzFile + "Q2AB    JN00AA\r\n");
    EXPECT_EQ(d.Ctx.Db.DbCount, 3);

    Db e;
    AllocateLogbook(e.Ctx);
    e.Ctx.Station.DbaseOn = false;
    DbaseCommand(e.Ctx);
    AddCallLocator(e.Ctx, "Q2AB", "JN00AA");
    SaveCallDatabase(e.Ctx);  // quit: the learnt entry makes the file
    EXPECT_EQ(e.ReadFile("CALL_LOC.DAT"), "Q2AB    JN00AA\r\n");
    e.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    SaveCallDatabase(e.Ctx);  // once written, it is the run's own file
    EXPECT_EQ(e.ReadFile("CALL_LOC.DAT"), "Q2AB    JN00AA\r\n");
}

}  // namespace
}  // namespace teskalo
