// The call/locator database on screen: the locators of a lookup, the Alt-D
// search, the DBASE command and what the operator is told.

#include "app/call_database_view.h"

#include <gtest/gtest.h>

#include "database/band_log.h"
#include "database/call_loc_database.h"
#include "support/call_database_fixture.h"
#include "support/harness.h"
#include "support/running_station.h"
#include "support/screen_pattern.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

using test::Db;
using test::kQ1xyzFile;

TEST(CallLookup, OddEntriesStayInsideTheArea) {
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
    ShowCallLookup(d.Ctx, "Q1XYZ", false);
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

TEST(SearchDatabase, ListsTwentyTwoToAPage) {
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

TEST(SearchDatabase, WithoutMatchSaysSo) {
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

TEST(SearchDatabase, EscGivesTheSearchUp) {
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

TEST(DbaseCommand, AFileTooLongToKeepIsToldInABoxAndWaitsForAKey) {
    Db d;
    d.Ctx.Station.DbaseOn = false;
    std::string file;
    for (int i = 0; i < 9005; ++i) file.append("Q").append(std::to_string(i)).append("\r\n");
    d.WriteFile("CALL_LOC.DAT", file);
    EXPECT_THROW(DbaseCommand(d.Ctx), ScriptExhausted);  // the box waits
    EXPECT_NE(d.Row(22).find("CALL_LOC.DAT too long: 9000 lines used, file kept"),
              std::string::npos)
        << d.Row(22);
    EXPECT_NE(d.Row(21).find(" DBASE "), std::string::npos);

    // On and off again, a key to each box: the save is refused and the file kept.
    Db e;
    e.Ctx.Station.DbaseOn = false;
    e.WriteFile("CALL_LOC.DAT", file);
    e.Keys.Esc().Esc();
    DbaseCommand(e.Ctx);
    DbaseCommand(e.Ctx);
    EXPECT_EQ(e.Keys.Remaining(), 0u);
    EXPECT_EQ(e.Ctx.Popups.Depth(), 0u);
    EXPECT_EQ(e.ReadFile("CALL_LOC.DAT"), file);
    EXPECT_EQ(e.Row(7, 47, 49), "OFF");
}

TEST(CallLookup, AFullDatabaseIsToldOnTheBottomLine) {
    test::RunningStation s(true);
    s.WriteFile("CALL_LOC.DAT", kQ1xyzFile);
    s.Ctx.Db.DbCapacity = 2;
    s.Contact("Q2AB", "KO11AA");
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.Row(25, 3, 32), "  DBASE full - no more entries");
    EXPECT_EQ(s.Ctx.Db.DbCount, 2);
}

}  // namespace
}  // namespace teskalo
