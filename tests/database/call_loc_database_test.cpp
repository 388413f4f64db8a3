// The call/locator database through the real start-up and entry loop, and its
// file handling on awkward CALL_LOC.DAT files.

#include "database/call_loc_database.h"

#include <gtest/gtest.h>

#include "app/entry_loop.h"
#include "app/startup.h"
#include "database/band_log.h"
#include "platform/files/runtime_error.h"
#include "support/call_database_fixture.h"
#include "support/harness.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

using test::Db;
using test::kQ1xyzFile;

// A station started as APRIL with the database switched on or off in its parameter file.
struct Station : test::RunningStation {
    explicit Station(bool dbaseOn = true) : RunningStation(dbaseOn) {}
    // Hides the base method to return Station&, so that a chain such as s.Contact(...).Quit()
    // keeps this type.
    Station& Contact(const std::string& call, const std::string& loc) {
        RunningStation::Contact(call, loc);
        return *this;
    }
    Station& Quit() {
        RunningStation::Quit();
        return *this;
    }
    // Reads the contact still being entered. Once a contact is complete NextQso has moved on, so
    // tests look at it through Slot(1) instead.
    std::string Loc() const { return Ctx.Log.Slot(Ctx.Log.NextQso).Loc.Str(); }
};

TEST(CallLocDatabase, LookupShowsEveryLocatorAndFillsTheLast) {
    Station s;
    s.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    s.Keys.Type("Q1XYZ").Enter();
    // Run gives -1 when the scripted keys end without a quit, and 0 after Quit.
    EXPECT_EQ(s.Run(), -1);
    // Each locator takes seven columns, six characters and a space, so two of them fill columns 1
    // to 14.
    EXPECT_EQ(s.Row(19, 1, 14), "JO59JW JO69AB ");
    // Shifting by 4 leaves the background colour of the text attribute, here 4, red. AttrAt takes
    // the column first, while Row takes the row first.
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
    // The ending AA cannot have come from the database, whose last locator for this call is
    // JO69AB.
    EXPECT_EQ(typed.Loc(), "JO61AA");

    // What the database filled in follows the call when it is changed.
    Station changed;
    changed.WriteFile("CALL_LOC.DAT", kQ1xyzFile + "Q2AB    KP20LE\r\n");
    changed.Keys.Type("Q1XYZ").Tab().Tab().Tab();  // looked up, then back through the reports
    changed.Keys.Ext(key::kEnd);
    // Five backspaces from the end of the field remove the five characters of Q1XYZ.
    for (int i = 0; i < 5; ++i) changed.Keys.Key(Char(key::kBackspace));
    changed.Keys.Type("Q2AB").Enter();
    changed.Run();
    // JO69AB was filled in by the lookup and not typed, so the new call's locator may replace it.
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
        // With nothing typed, the contact is logged with the locator filled in from the database,
        // the last one listed.
        EXPECT_EQ(s.Ctx.Log.Slot(1).Loc.Str(), std::string(*c.Typed ? c.Typed : "JO69AB"));
        EXPECT_EQ(s.ReadFile("CALL_LOC.DAT"), c.Want);
    }
}

TEST(CallLocDatabase, ShortCallIsPaddedAndIsNoPrefixOfLongerOnes) {
    Station s;
    s.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    s.Keys.Type("Q1XY").Enter();
    EXPECT_EQ(s.Run(), -1);
    // The call is compared padded to eight characters: Q1XY and four spaces does not match Q1XYZ
    // and three.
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
    // Four contacts leave two lines: the second and fourth repeat a call and locator already
    // learnt, while the third brings a new locator for the same call.
    EXPECT_EQ(s.ReadFile("CALL_LOC.DAT"), "Q1AB    JO59JW\r\nQ1AB    KO11AA\r\n");
}

TEST(CallLocDatabase, OffOnlyCountsTheFile) {
    Station s(false);
    s.WriteFile("CALL_LOC.DAT", kQ1xyzFile + "Q2AB    JN00AA");
    s.Contact("Q1XYZ", "JO79CD");
    EXPECT_EQ(s.Run(), -1);
    // Two lines from kQ1xyzFile and a third without a line end, which counts as well.
    EXPECT_EQ(s.Ctx.Db.DbCount, 3);
    EXPECT_TRUE(s.Ctx.Db.Entries.empty());
    EXPECT_EQ(s.Ctx.Log.Slot(1).Loc.Str(), "JO79CD");
    // Still without a final line end: a save would have added one, so this shows that the file was
    // not rewritten.
    EXPECT_EQ(s.ReadFile("CALL_LOC.DAT"), kQ1xyzFile + "Q2AB    JN00AA");
    // Without this flag the test would pass even if no row held DB SIZE, since the check inside
    // the loop would never run.
    bool shown = false;
    for (int row = 2; row <= 22; ++row)
        if (s.Row(row, 62, 80).find("DB SIZE") != std::string::npos) {
            // The count is right-aligned in five columns, 74 to 78 of the screen.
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

TEST(CallLocDatabase, EveryLineEndIsReadAndEveryLineWrittenBackWhole) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Entries;
    };
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // nine characters up to the Z, two spaces and six for the locator make 17.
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
        // Whatever ended a line on reading, it is written back with CR LF, so a file using LF
        // alone or lacking its last line end comes back changed in that respect, but with the same
        // entries.
        for (const auto& e : c.Entries) want += e + "\r\n";
        EXPECT_EQ(d.ReadFile("CALL_LOC.DAT"), want);
    }
}

TEST(CallLocDatabase, OnlyTheFirstNineteenCharactersOfALineAreSearched) {
    Db d;
    // LookupCall also fills the locator of the current contact, so the logbook slots must exist
    // before it is called.
    AllocateLogbook(d.Ctx);
    // The second line starts with 19 filler characters, A to S, which puts its Q1XYZ at character
    // 20, just out of reach.
    d.Load("Q1XYZ   JO59JWABCDEFGHIJK\r\nABCDEFGHIJKLMNOPQRSQ1XYZ   JO69AB\r\n");
    EXPECT_EQ(LookupCall(d.Ctx, "Q1XYZ"), std::vector<std::string>{"JO59JW"});
    EXPECT_EQ(d.Ctx.Db.FoundCount, 1);
    EXPECT_EQ(d.Loc(), "JO59JW");
    // The Alt-D search looks at the same 19 characters and gives the whole line.
    EXPECT_EQ(FindEntries(d.Ctx, "JWABC"), std::vector<std::string>{"Q1XYZ   JO59JWABCDEFGHIJK"});
    EXPECT_TRUE(FindEntries(d.Ctx, "JO69AB").empty());
    // An empty text is contained in every line, so it has to be turned away separately to find
    // nothing.
    EXPECT_TRUE(FindEntries(d.Ctx, "").empty());
}

TEST(CallLocDatabase, LongFileKeepsNineThousandAndIsNeverCutDown) {
    Db d;
    std::string file;
    // Lines Q0 to Q9004, five more than are kept; the last one kept is therefore Q8999.
    for (int i = 0; i < 9005; ++i) file.append("Q").append(std::to_string(i)).append("\r\n");
    d.WriteFile("CALL_LOC.DAT", file);
    EXPECT_TRUE(OpenCallDatabase(d.Ctx));  // the operator is told the file is too long
    EXPECT_EQ(d.Ctx.Db.DbCount, 9000);
    EXPECT_EQ(d.Ctx.Db.Entries.back(), "Q8999");
    EXPECT_EQ(CallDatabaseTooLongText(d.Ctx), "CALL_LOC.DAT too long: 9000 lines used, file kept");

    AllocateLogbook(d.Ctx);
    // The true result means there is something to tell the operator, not that the entry was added:
    // the count stays at 9000.
    EXPECT_TRUE(AddCallLocator(d.Ctx, "Q1NEW", "JO59JW"));   // full: told
    EXPECT_FALSE(AddCallLocator(d.Ctx, "Q2NEW", "JO59JW"));  // said once
    EXPECT_EQ(d.Ctx.Db.DbCount, 9000);

    // Saving the 9000 entries in memory would lose Q9000 to Q9004 from the disk, so the file must
    // stay byte for byte as it was.
    EXPECT_TRUE(SaveCallDatabase(d.Ctx));  // refused, and told again
    EXPECT_EQ(d.ReadFile("CALL_LOC.DAT"), file);
}

}  // namespace
}  // namespace teskalo
