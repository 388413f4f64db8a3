// The contest report file, byte for byte, and its lists' edge cases.

#include "reports/contest_report.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "reports/report_commands.h"
#include "reports/report_fixture.h"

namespace teskalo {
namespace {

using test::Crlf;
using test::Qso;
using test::Station;

// Checks the contest report in two ways: some tests call ContestReportText or OdxKm on a loaded
// log, others run the dialog or the whole command with scripted keys and then look at the file,
// the settings and the screen. Each test builds its own station and loads a log, and the keys are
// queued before the dialog runs because it takes them from that script. Expected lines are written
// out literally, so one blank too many in the layout already fails. The two constants are tick
// counts from which worked times are composed.
constexpr uint32_t kHour = 65535, kMinute = 1094;

struct ReportStation : Station {
    ReportStation() {
        Ctx.Settings.Details.ContestName = "MARCH CONTEST";
        Ctx.Settings.Details.TxRx = "TR 144";
        Ctx.Settings.Details.Antenna = "4 x 17 el";
    }
    // Builds the text straight from the context, with no dialog and no file. The sector counts are
    // handed in, so a test can choose them freely, whatever log is loaded.
    std::string Report(const DirectionCounts& d = {}) { return ContestReportText(Ctx, d); }
    // The lines of the report from the line that equals `first` up to the next empty line.
    std::vector<std::string> Block(const std::string& first, const DirectionCounts& d = {}) {
        std::vector<std::string> lines;
        std::string text = Report(d);
        bool in = false;
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find("\r\n", at);
            const std::string line = text.substr(at, end - at);
            // Steps over the two characters of the CRLF; the scan relies on every line, the last
            // one too, ending with it.
            at = end + 2;
            if (line == first) in = true;
            if (!in) continue;
            // The distance list is closed by a rule of equal signs instead of an empty line, so
            // that ends a block as well. The hyphens under a heading do not: entry 0 is the
            // heading, entry 1 its underline, and the data start at entry 2.
            if (line.empty() || line.starts_with("    ====")) break;
            lines.push_back(line);
        }
        return lines;
    }
};

// Four contacts that each meet a different rule: two ordinary ones, a dupe and one at the own
// locator. Fields left out keep the defaults of Qso, which the report shows as SSB and 144M. The
// points add up to 785 + 1156 = 1941, the score in the report; the three bonuses of 500 are not
// part of it.
std::vector<Qso> SmallLog() {
    return {
        {.Call = "QA2XY",
         .Loc = "KP20LE",
         .Points = 785,
         .Bonus = 500,
         .Mode = "CW ",
         .Sent = "599",
         .Rcvd = "579",
         .Time = "1803"},
        {.Call = "QM5ABC", .Loc = "IO91WM", .Points = 1156, .Bonus = 500, .Time = "1810"},
        // A dupe: no points, never in the distance list.
        {.Call = "QA2XY",
         .Loc = "KP20LE",
         .Mode = "CW ",
         .Sent = "599",
         .Rcvd = "599",
         .Time = "1815"},
        // At the own position: no distance and no direction.
        {.Call = "QA3Z", .Loc = "JO59JW", .Bonus = 500, .Time = "1820"},
    };
}

TEST(ContestReport, WritesTheWholeFileOfASmallLog) {
    ReportStation s;
    s.Load(2, SmallLog());
    s.Ctx.Keyer.ActiveWorkedTime = 3 * kHour + 7 * kMinute;
    s.Keys.Type("MARCH CONTEST").Enter().Type("TR 144").Enter().Type("4 x 17 el").Enter();
    ReportCommand(s.Ctx);
    const std::string hyphens(72, '-');
    // The dupe still counts as a contact, as CW and in its square (KP20 = 2) and sector (67.5 to
    // 90 = 2). The contact at the own locator counts for JO59 but for no sector, so the sectors
    // add up to 3 for 4 contacts. The distance list keeps only the two contacts with points,
    // longest first, each with its own sent number.
    const std::string want = Crlf({
        "    C O N T E S T   -    MARCH CONTEST",
        "    CALL            -    QA1AB",
        "    LOCATOR         -    JO59JW",
        "    BAND (MHz)      -    00144.0",
        "    OPERATOR(s)     -    QA1AB QA2CD",
        "    HOME ADR        -    Street 1",
        "    PORTABLE ADRESS -    Hill 2",
        "    TOTAL QSO       -    4",
        "    TOTAT SCORE     -    1941",
        "    " + hyphens,
        "    CW(Qso)   -    2         SSB(Qso)  -    2",
        "    AM(Qso)   -    0         FM (Qso)  -    0",
        "    WKD(Loc)  -    3         ODX (km)  -  1156",
        // 1941 / 4 = 485.25: the half goes up.
        "    pts/QSO   -  485.3       WKD TIME  -  03:07",
        "    " + hyphens,
        "    RX/TX  :  TR 144",
        "    ANT    :  4 x 17 el",
        "    SOFT   :   TESKALO ver 3.4\xE1",
        "    " + std::string(72, '='),
        "",
        "    LOCATORS WKD :",
        "    --------------",
        "    KP20 =   2; IO91 =   1; JO59 =   1; ",
        "",
        "    DIRECTIONs WORKED :",
        "    -------------------",
        "      0.0\xF8- 22.5\xF8 =   0        22.5\xF8- 45.0\xF8 =   0        45.0\xF8- 67.5\xF8 = "
        "  "
        "0   ",
        "     67.5\xF8- 90.0\xF8 =   2        90.0\xF8-112.5\xF8 =   0       112.5\xF8-135.0\xF8 = "
        "  "
        "0   ",
        "    135.0\xF8-157.5\xF8 =   0       157.5\xF8-180.0\xF8 =   0       180.0\xF8-202.5\xF8 = "
        "  "
        "0   ",
        "    202.5\xF8-225.0\xF8 =   1       225.0\xF8-247.5\xF8 =   0       247.5\xF8-270.0\xF8 = "
        "  "
        "0   ",
        "    270.0\xF8-292.5\xF8 =   0       292.5\xF8-315.0\xF8 =   0       315.0\xF8-337.5\xF8 = "
        "  "
        "0   ",
        "    337.5\xF8-360.0\xF8 =   0   ",
        "",
        "    TOP_10 by DISTANCE :",
        "    ---------------------",
        "     1 1810 QM5ABC     59  002  59  144M SSB IO91WM 1156 km 1156 pts",
        "     2 1803 QA2XY      599 001  579 144M CW  KP20LE  785 km  785 pts",
        "    " + std::string(71, '='),
    });
    EXPECT_EQ(s.ReadFile("APRIL.R2"), want);
    // The text is 32 characters long and fills columns 14 to 45, both ends included.
    EXPECT_EQ(s.Row(19, 14, 45), "  2M REPORT CREATED -> APRIL.R2 ");
    // A second report of the unchanged log counts the squares the same.
    s.Keys.Enter().Enter().Enter().Type("y");
    // The three Enters keep the offered texts. The y is one key more than the first run was given,
    // because APRIL.R2 now exists.
    ReportCommand(s.Ctx);
    // Counts carried over from the first run would show here as KP20 = 4.
    EXPECT_NE(s.ReadFile("APRIL.R2").find("    KP20 =   2; IO91 =   1; JO59 =   1; \r\n"),
              std::string::npos);
}

TEST(ContestReport, OdxIsTheLongestDistanceWorkedNotTheScoredOne) {
    ReportStation s;
    // Beyond 2000 km the points stop growing; the ODX still shows the distance.
    s.Load(2, {{.Call = "QA2XY", .Loc = "KP20LE", .Points = 785},
               {.Call = "QB9ZZ", .Loc = "IN80DO", .Points = 2000},
               {.Call = "QB9ZZ", .Loc = "IN80DO"},  // dupe
               {.Call = "QC1A", .Loc = EmptyLocatorMark}});
    // Worked out from the locators: the result lies above 2300 although the contact carries only
    // 2000 points.
    const uint16_t odx = OdxKm(s.Ctx);
    EXPECT_GT(odx, 2300);
    EXPECT_LT(odx, 2400);
    EXPECT_NE(s.Report().find("ODX (km)  -  " + std::to_string(odx) + "\r\n"), std::string::npos);
    const auto top = s.Block("    TOP_10 by DISTANCE :");
    // Heading, underline and two contacts: the dupe and the contact with the empty locator mark
    // are left out.
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[2].substr(4, 22), " 1 1803 QB9ZZ      59 ");
    // The list, unlike the ODX, shows the kilometres that follow from the points, so the same
    // contact stands here with 2000 km.
    EXPECT_NE(top[2].find(" 2000 km 2000 pts"), std::string::npos);
}

TEST(ContestReport, OdxOfALogWithoutLocatorsIsZero) {
    ReportStation s;
    // Both forms of a missing locator are tried, the mark and the empty string.
    s.Load(2, {{.Call = "QC1A", .Loc = EmptyLocatorMark}, {.Call = "QC2A", .Loc = ""}});
    EXPECT_EQ(OdxKm(s.Ctx), 0);
}

TEST(ContestReport, SeventeenSquaresStandSixSixAndFiveToALine) {
    ReportStation s;
    std::vector<Qso> log;
    for (int i = 0; i < 17; ++i) {
        const std::string loc = std::string("JO") + static_cast<char>('0' + i / 10) +
                                static_cast<char>('0' + i % 10) + "AA";
        log.push_back({.Call = "QA" + std::to_string(i), .Loc = loc, .Points = 100});
        // The last square gets a second contact with another subsquare. Only the first four
        // characters name the square, so JO16 must count 2 and not open an eighteenth entry.
        if (i == 16) log.push_back({.Call = "QZ1", .Loc = "JO16XX", .Points = 100});
    }
    s.Load(2, log);
    const auto block = s.Block("    LOCATORS WKD :");
    // Heading, underline and three lines of squares: 6 + 6 + 5 = 17.
    ASSERT_EQ(block.size(), 5u);
    EXPECT_EQ(block[2],
              "    JO00 =   1; JO01 =   1; JO02 =   1; JO03 =   1; JO04 =   1; JO05 =   1; ");
    EXPECT_EQ(block[3],
              "    JO06 =   1; JO07 =   1; JO08 =   1; JO09 =   1; JO10 =   1; JO11 =   1; ");
    EXPECT_EQ(block[4], "    JO12 =   1; JO13 =   1; JO14 =   1; JO15 =   1; JO16 =   2; ");
}

TEST(ContestReport, NoSquareGivesALineOfFourSpacesAndAnEmptyLine) {
    ReportStation s;
    s.Load(2, {{.Call = "QC1A", .Loc = ""}});
    // Searched in the whole text because Block drops the empty line that is checked here. The line
    // before it holds four spaces and is therefore not empty.
    EXPECT_NE(s.Report().find("    --------------\r\n    \r\n\r\n    DIRECTIONs WORKED :\r\n"),
              std::string::npos);
}

TEST(ContestReport, EachSectorCountStandsAtItsPlace) {
    ReportStation s;
    s.Load(2, {{.Call = "QC1A", .Loc = ""}});
    DirectionCounts d;
    // Every sector gets a different number, so two that were swapped or shifted would show. Sector
    // k starts at k x 22.5 degrees: sector 12 holds 113 and starts at 270.
    for (int k = 0; k < 16; ++k) d[static_cast<size_t>(k)] = static_cast<uint16_t>(101 + k);
    const auto block = s.Block("    DIRECTIONs WORKED :", d);
    // Heading, underline and six lines: five with three sectors and a last one with the sixteenth
    // alone.
    ASSERT_EQ(block.size(), 8u);
    EXPECT_EQ(block[2],
              "      0.0\xF8- 22.5\xF8 = 101        22.5\xF8- 45.0\xF8 = 102        45.0\xF8- "
              "67.5\xF8 = 103   ");
    EXPECT_EQ(block[6],
              "    270.0\xF8-292.5\xF8 = 113       292.5\xF8-315.0\xF8 = 114       "
              "315.0\xF8-337.5\xF8 = 115   ");
    EXPECT_EQ(block[7], "    337.5\xF8-360.0\xF8 = 116   ");
}

TEST(ContestReport, EqualDistancesKeepSlotOrderAndTheListStopsAtTen) {
    struct Case {
        std::vector<int> Points;
        std::vector<std::string> WantCalls;
    };
    const Case cases[] = {
        // Three share the longest distance: ranks 1 to 3 in slot order.
        {{300, 800, 100, 200, 800, 150, 800, 50, 60, 70},
         {"Q2", "Q5", "Q7", "Q1", "Q4", "Q6", "Q3", "Q10", "Q9", "Q8"}},
        // Twelve at one distance: only the first ten.
        {std::vector<int>(12, 500), {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "Q10"}},
        // 1 km and a dupe's 0 are never listed; 2 km is.
        {{1, 0, 2}, {"Q3"}},
    };
    // All contacts share one locator, so the order can only come from the points, which equal
    // kilometres on this band. The calls are numbered by slot: Q2 is the second contact loaded.
    for (const Case& c : cases) {
        ReportStation s;
        std::vector<Qso> log;
        for (size_t i = 0; i < c.Points.size(); ++i)
            log.push_back(
                {.Call = "Q" + std::to_string(i + 1), .Loc = "JO60AA", .Points = c.Points[i]});
        s.Load(2, log);
        const auto block = s.Block("    TOP_10 by DISTANCE :");
        // Must stop the test on a mismatch, since the loop below indexes the block by the wanted
        // calls.
        ASSERT_EQ(block.size(), c.WantCalls.size() + 2);
        for (size_t r = 0; r < c.WantCalls.size(); ++r) {
            const std::string& line = block[r + 2];
            EXPECT_EQ(line.substr(4, 2), PadNumber(static_cast<long>(r + 1), 2));
            // After the indent of four come the rank (2), a blank, the time (4) and a blank, so
            // the call starts at 12 and is padded to ten.
            EXPECT_EQ(line.substr(12, 10),
                      c.WantCalls[r] + std::string(10 - c.WantCalls[r].size(), ' '))
                << line;
        }
    }
}

TEST(ContestReport, WorkedTimeIsHoursAndMinutesOfTheStatisticsPanel) {
    // Hours are whole multiples of 65535 ticks, and minutes are the rest divided by 1094. The
    // largest rest, 65534, gives 59, so the minutes never reach 60; one tick less than 1094 still
    // shows 00:00.
    const std::pair<uint32_t, const char*> cases[] = {
        {65535, "01:00"}, {1093, "00:00"},  {1094, "00:01"},
        {0, "00:00"},     {65534, "00:59"}, {12 * kHour + 34 * kMinute, "12:34"}};
    for (const auto& [ticks, want] : cases) {
        ReportStation s;
        s.Load(2, {{.Call = "QC1A", .Loc = "JO60AA", .Points = 10}});
        s.Ctx.Keyer.ActiveWorkedTime = ticks;
        EXPECT_NE(s.Report().find(std::string("WKD TIME  -  ") + want + "\r\n"), std::string::npos)
            << ticks;
    }
}

// The clock tick counts the operating time: the report reads it only with the
// ticks held off.
TEST(ContestReport, WorkedTimeIsReadWithTheTicksHeldOff) {
    ReportStation s;
    s.Load(2, {{.Call = "QC1A", .Loc = "JO60AA", .Points = 10}});
    std::atomic<bool> done{false};
    // Taken before the thread starts, so the report cannot get through ahead of it.
    std::unique_lock<TickLock> tick(s.Ctx.TickMutex);
    std::thread report([&] {
        s.Report();
        done = true;
    });
    // Gives the report time to reach the lock. A thread that starts late leaves done false too, so
    // a slow machine cannot make this check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);
    // Has to come before join, or both threads would wait for each other.
    tick.unlock();
    report.join();
    EXPECT_TRUE(done);
}

TEST(ContestReport, MicrowaveReportCoversTheSharedLogInR4) {
    ReportStation s;
    // 10 GHz scores 4 points a kilometre: 400 points are 100 km.
    s.Load(7, {{.Call = "QA2XY", .Loc = "JO60AA", .Points = 400, .Band = "10 G"},
               {.Call = "QM5ABC", .Loc = "JO60AA", .Points = 150, .Band = "5.7G"}});
    ASSERT_EQ(s.Ctx.Log.CurrentBand, 7);
    s.Keys.Enter().Enter().Enter();
    ReportCommand(s.Ctx);
    // Bands 5.7G and 10 G stand in one file. The kilometres are the points divided by the band's
    // factor: 400 / 4 = 100 and 150 / 3 = 50.
    const std::string text = s.ReadFile("APRIL.R4");
    EXPECT_NE(text.find("    BAND (MHz)      -    05668.0\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 10 G SSB JO60AA  100 km  400 pts\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 5.7G SSB JO60AA   50 km  150 pts\r\n"), std::string::npos);
    EXPECT_EQ(s.Row(19, 15, 46), " MIC REPORT CREATED -> APRIL.R4 ");
}

// The texts are offered as last given: edited, kept with Enter, typed over.
TEST(ContestReport, DialogEditsTheOfferedTextsAndAnEmptyLogWritesNothing) {
    ReportStation s;
    s.Load(2, {});
    for (int i = 0; i < 13; ++i) s.Keys.Key(Char(key::kBackspace));  // "MARCH CONTEST"
    s.Keys.Type("ABCD")
        .Key(Char(key::kBackspace))
        .Type("E")
        .Enter()
        .Enter()
        .Type(std::string(40, 'x'))
        .Enter();
    ReportCommand(s.Ctx);
    // The backspaces empty the field, ABCD loses its D and gets an E.
    EXPECT_EQ(s.Ctx.Settings.Details.ContestName, "ABCE");
    EXPECT_EQ(s.Ctx.Settings.Details.TxRx, "TR 144");
    // Typing without deleting first replaces the offered text, and of the 40 characters the field
    // keeps 35. The texts are stored even though no report follows.
    EXPECT_EQ(s.Ctx.Settings.Details.Antenna, std::string(35, 'x'));
    EXPECT_FALSE(s.FileExists("APRIL.R2"));
    EXPECT_EQ(s.Row(19, 14, 48), "  2M LOG IS EMPTY - NOTHING TO DO! ");
    // Here the column comes before the row, the other way round from Row. The attribute is
    // foreground 15 on background 5.
    EXPECT_EQ(s.AttrAt(15, 19), 15 + 16 * 5);
    EXPECT_EQ(s.Ctx.Popups.Depth(), 0u);
}

TEST(ContestReport, DialogShowsItsTitleLabelsAndTheOfferedTexts) {
    ReportStation s;
    s.Load(3, {});
    // The third field never ends: the dialog is looked at while it waits.
    s.Keys.Enter().Enter();
    // The script runs dry in the third field and throws, which leaves the dialog on the screen for
    // the checks below.
    EXPECT_THROW(ReportDialog(s.Ctx), test::ScriptExhausted);
    EXPECT_NE(s.Row(7, 15, 72).find(" REPORT LOG 432MHz"), std::string::npos);
    EXPECT_EQ(s.Row(9, 20, 50), "CONTEST NAME :  MARCH CONTEST  ");
    EXPECT_EQ(s.Row(11, 20, 34), "RIG DESCRIPTION");
    EXPECT_EQ(s.Row(12, 20, 36), "TX/RX :   TR 144 ");
    EXPECT_EQ(s.Row(13, 20, 38), "A N T :   4 x 17 el");
}

}  // namespace
}  // namespace teskalo
