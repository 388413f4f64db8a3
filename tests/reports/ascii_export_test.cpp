// The fixed-column ASCII export of the band log files on disk.

#include "reports/ascii_export.h"

#include <gtest/gtest.h>

#include "reports/report_commands.h"
#include "reports/report_fixture.h"

namespace teskalo {
namespace {

using test::Qso;
using test::Station;

using test::kCwExample;

// Each row of the table gives the text only up to the last filled column; the loop adds the blanks
// up to 88. The locator starts at offset 73, after 45 columns of fixed fields and 28 blanks.
TEST(AsciiExport, LinesStandInFixedColumnsOfEightyEight) {
    const std::pair<Qso, std::string> cases[] = {
        {kCwExample,
         "17.05.24 1803 00144.000 QQ1QQ       C 599 579" + std::string(28, ' ') + "JO59JW"},
        // "59 " stands right-aligned as " 59".
        {{.Call = "QM5ABC", .Loc = "IO91WM", .Band = "10 G", .Date = "010125", .Time = "0007"},
         "01.01.25 0007 10368.000 QM5ABC      S  59  59" + std::string(28, ' ') + "IO91WM"},
        // No locator: spaces where it would stand.
        {{.Call = "QA1A", .Loc = "", .Mode = "FM ", .Band = "50 M"},
         "17.05.24 1803 00050.000 QA1A        F  59  59"},
        // A label of no band counts as 47 GHz.
        {{.Call = "QA1A", .Loc = "JO60AA", .Mode = "AM ", .Sent = "57A", .Band = "xx"},
         "17.05.24 1803 47000.000 QA1A        A 57A  59" + std::string(28, ' ') + "JO60AA"},
    };
    for (const auto& [qso, want] : cases) {
        const std::string line = AsciiLine(test::MakeRecord(1, qso));
        // The subtraction is unsigned, so an expected text in the table must not be longer than 88
        // characters.
        EXPECT_EQ(line, want + std::string(88 - want.size(), ' '));
        EXPECT_EQ(line.size(), 88u);
    }
}

// The files are written out of band order (4, then 1, then 2), so the expected order can only come
// from the export. Band 3 has no file and adds no line.
TEST(AsciiExport, ReadsTheFourBandFilesInBandOrderAndTellsWhenReady) {
    Station s;
    s.WriteBand(4, {{.Call = "QMW1", .Loc = "JO60AA", .Band = "10 G"}});
    s.WriteBand(1, {{.Call = "Q501", .Loc = "JO60AA", .Band = "50 M"}});
    s.Load(2, {{.Call = "Q1441", .Loc = "JO60AA"}, {.Call = "Q1442", .Loc = "JO60AA"}});
    s.Load(4, {{.Call = "QMW1", .Loc = "JO60AA", .Band = "10 G"}});  // the band in use
    AsciiCommand(s.Ctx);
    const std::string text = s.ReadFile("APRIL.LXT");
    // Four lines of 88 columns plus CRLF make 360 bytes. This one is an ASSERT because substr
    // below throws when it starts past the end.
    ASSERT_EQ(text.size(), 4 * 90u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(text.substr(i * 90 + 88, 2), "\r\n");
    EXPECT_EQ(text.substr(24, 5), "Q501 ");
    EXPECT_EQ(text.substr(90 + 24, 5), "Q1441");
    EXPECT_EQ(text.substr(180 + 24, 5), "Q1442");
    // Offset 14 in a line is the frequency and offset 24 the call, so these 15 characters cover
    // both fields.
    EXPECT_EQ(text.substr(270 + 14, 15), "10368.000 QMW1 ");
    EXPECT_EQ(s.Row(19, 14, 46), " CONVERSION READY -> APRIL.LXT ! ");
}

TEST(AsciiExport, AsksBeforeItOverwritesAnExistingFile) {
    // Only y and Y overwrite; x stands for a key that is neither yes nor no and must count as a
    // refusal.
    for (const char* answer : {"n", "x", "y", "Y"}) {
        Station s;
        s.Load(2, {kCwExample});
        s.WriteFile("APRIL.LXT", "old");
        s.Keys.Type(answer).Type("QA2");  // typed while the question stood
        const bool yes = answer[0] == 'y' || answer[0] == 'Y';
        if (yes) {
            AsciiCommand(s.Ctx);
            EXPECT_EQ(s.ReadFile("APRIL.LXT").size(), 90u);
            // After a yes the three keys of "QA2" are still waiting, while after a refusal the
            // whole buffer is emptied.
            EXPECT_EQ(s.Keys.Remaining(), 3u);
            EXPECT_EQ(s.Row(19, 14, 44), " CONVERSION READY -> APRIL.LXT ");
        } else {
            AsciiCommand(s.Ctx);
            EXPECT_EQ(s.ReadFile("APRIL.LXT"), "old");
            EXPECT_EQ(s.Keys.Remaining(), 0u) << "the keys typed meanwhile are discarded";
            EXPECT_EQ(s.Row(19, 14, 44), std::string(31, ' '));
        }
        EXPECT_EQ(s.Ctx.Popups.Depth(), 0u);
    }
}

TEST(AsciiExport, TheQuestionNamesTheFileInCapitals) {
    Station s;
    s.Ctx.Log.LogName = "april";
    s.Load(2, {kCwExample});
    s.WriteFile("april.LXT", "old");
    // No key is scripted, so the read for the answer throws and leaves the question on the screen
    // to be looked at. The file written above is needed, as the question comes up only for an
    // existing one.
    EXPECT_THROW(AsciiCommand(s.Ctx), test::ScriptExhausted);
    const std::string text = "  File APRIL.LXT exist! Overwrite? Y/N";
    // The box is centred on column 32, the text on its first inner line.
    EXPECT_NE(s.Row(22).find(text), std::string::npos);
    EXPECT_NE(s.Row(21).find(" WARNING "), std::string::npos);
}

TEST(AsciiExport, NoBandFileGivesAnEmptyFile) {
    Station s;
    // Nothing is loaded here, so the band is set by hand.
    s.Ctx.Log.CurrentBand = 2;
    ExportAscii(s.Ctx);
    EXPECT_TRUE(s.FileExists("APRIL.LXT"));
    EXPECT_EQ(s.ReadFile("APRIL.LXT"), "");
}

}  // namespace
}  // namespace teskalo
