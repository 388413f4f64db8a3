// The ADIF export of the band log files on disk, byte for byte, and read back
// by an ADIF parser of another author.

#include "reports/adif_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "reports/report_commands.h"
#include "reports/report_fixture.h"

namespace teskalo {
namespace {

using test::Qso;
using test::Station;

// The text line, then the fields a strict reader needs to take the file as
// ADIF 3; the harness's clock reads 2026-12-22 08:07:03.
const std::string kHeader =
    "Export from TESKALO ver 3.4ss *** QA1AB *** 221226\r\n"
    "<ADIF_VER:5>3.1.4 <PROGRAMID:7>TESKALO <PROGRAMVERSION:5>3.4ss "
    "<CREATED_TIMESTAMP:15>20261222 080703 <eoh>\r\n";

using test::kCwExample;
// The number in a tag is the length of its value, so 00144.0 is announced as 7 and the blanks that
// part the fields are not counted. The date also carries the type letter d. The number sent, 001,
// is the contact's place in its band.
TEST(AdifExport, WritesTheHeaderAndFourLinesPerContact) {
    Station s;
    s.Load(2, {kCwExample});
    AdifCommand(s.Ctx);
    EXPECT_EQ(s.ReadFile("APRIL.ADI"),
              kHeader +
                  "<call:5>QQ1QQ  <qso_date:8:d>20240517  <time_on:4>1803 \r\n"
                  "<freq:7>00144.0 <band:2>2m <mode:2>CW  <rst_sent:3>599 <stx:3>001 \r\n"
                  "<rst_rcvd:3>579 <gridsquare:6>JO59JW  <eor>\r\n"
                  "\r\n");
    // The command also reports on the screen. The message is 29 characters with its outer blanks,
    // which fills columns 14 to 42 counted inclusively.
    EXPECT_EQ(s.Row(19, 14, 42), " CONVERSION  OK -> APRIL.ADI ");
}

// The input is day, month and two-digit year, the result year first: 170524 becomes 20240517. The
// century turns between 90 and 91, so 010190 is read as 2090 and 010191 as 1991; the two
// neighbouring cases pin that edge.
TEST(AdifExport, DatesTakeTheirCenturyFromTheYear) {
    const std::pair<const char*, const char*> cases[] = {{"311299", "19991231"},
                                                         {"010100", "20000101"},
                                                         {"010190", "20900101"},
                                                         {"010191", "19910101"},
                                                         {"170524", "20240517"}};
    for (const auto& [date, want] : cases) EXPECT_EQ(AdifDate(date), want) << date;
}

TEST(AdifExport, SpacesGoFromCallModeAndReportsAndAnEmptyLocatorIsLeftOut) {
    // Blanks go from inside a value as well as from its end: "5 9" is exported as 59, and the
    // length in the tag is 2, counted after the removal. With no locator the last line runs
    // straight from the report to the end-of-record tag.
    const QsoRecord r = test::MakeRecord(1, {.Call = "QA1A",
                                             .Loc = "",
                                             .Mode = "FM ",
                                             .Sent = "59 ",
                                             .Rcvd = "5 9",
                                             .Band = "10 G",
                                             .Date = "311299"});
    EXPECT_EQ(AdifRecordLines(r),
              "<call:4>QA1A  <qso_date:8:d>19991231  <time_on:4>1803 \r\n"
              "<freq:7>10368.0 <band:3>3cm <mode:2>FM  <rst_sent:2>59 <stx:3>001 \r\n"
              "<rst_rcvd:2>59  <eor>\r\n\r\n");
    // The mark of a contact logged without a locator is no ASCII: no GRIDSQUARE.
    const QsoRecord cancelled = test::MakeRecord(1, {.Call = "QA1A", .Loc = EmptyLocatorMark});
    // Two checks, since the missing tag alone would not show that the record is still closed: the
    // end-of-record tag must follow the report directly.
    EXPECT_NE(AdifRecordLines(cancelled).find("<rst_rcvd:2>59  <eor>"), std::string::npos);
    EXPECT_EQ(AdifRecordLines(cancelled).find("gridsquare"), std::string::npos);
}

TEST(AdifExport, ASecondExportAppendsWithoutASecondHeader) {
    Station s;
    // Band 4 is written before band 3 on purpose. The export goes by band number, not by the order
    // in which the files were made, so Q4321 has to come out ahead of QMW1.
    s.WriteBand(4, {{.Call = "QMW1", .Loc = "JO60AA", .Band = "10 G"}});
    s.Load(3, {{.Call = "Q4321", .Loc = "JO60AA", .Band = "432M"}});
    ExportAdif(s.Ctx);
    const std::string first = s.ReadFile("APRIL.ADI");
    ASSERT_TRUE(first.starts_with(kHeader));
    const std::string records = first.substr(kHeader.size());
    EXPECT_LT(records.find("Q4321"), records.find("QMW1"));
    EXPECT_NE(records.find("<freq:7>10368.0 "), std::string::npos);
    ExportAdif(s.Ctx);
    // A second run adds the same contacts again without looking for duplicates; the header is the
    // one part that is not repeated.
    EXPECT_EQ(s.ReadFile("APRIL.ADI"), first + records);
}

// With no contacts the result depends on whether the file is there: a missing one is created with
// the header alone, while an existing one gets nothing added, not even a header it lacks.
TEST(AdifExport, NoBandFileGivesTheHeaderOrLeavesTheFile) {
    Station s;
    ExportAdif(s.Ctx);
    EXPECT_EQ(s.ReadFile("APRIL.ADI"), kHeader);
    s.WriteFile("APRIL.ADI", "kept");
    ExportAdif(s.Ctx);
    EXPECT_EQ(s.ReadFile("APRIL.ADI"), "kept");
}

// The numbers follow the reports they belong with: the one sent on every
// contact, the one received where it was logged.
TEST(AdifExport, EveryContactCarriesTheNumberSentAndTheReceivedOneWhereLogged) {
    Station s;
    s.WriteBand(2, {kCwExample, {.Call = "QB1XX", .Loc = "IO91WM"}});
    s.WriteBand(4, {{.Call = "QMW1", .Loc = "JO60AA", .Band = "10 G"}});
    ContactExtras extras;
    // The key is the band number and the contact's number within that band, counted from 1, so {4,
    // 1} is QMW1. A received number is filled up to three digits, 15 becoming 015, while 1234
    // keeps its four and is tagged with length 4. QB1XX has no entry, so its record has no srx
    // field but still carries its sent number 002.
    extras.Set({2, 1}, {"15", {}});
    extras.Set({4, 1}, {"1234", {}});
    ExportAdif(s.Ctx, extras);
    EXPECT_EQ(s.ReadFile("APRIL.ADI"),
              kHeader +
                  "<call:5>QQ1QQ  <qso_date:8:d>20240517  <time_on:4>1803 \r\n"
                  "<freq:7>00144.0 <band:2>2m <mode:2>CW  <rst_sent:3>599 <stx:3>001 \r\n"
                  "<rst_rcvd:3>579 <srx:3>015 <gridsquare:6>JO59JW  <eor>\r\n"
                  "\r\n"
                  "<call:5>QB1XX  <qso_date:8:d>20240517  <time_on:4>1803 \r\n"
                  "<freq:7>00144.0 <band:2>2m <mode:3>SSB  <rst_sent:2>59 <stx:3>002 \r\n"
                  "<rst_rcvd:2>59 <gridsquare:6>IO91WM  <eor>\r\n"
                  "\r\n"
                  "<call:4>QMW1  <qso_date:8:d>20240517  <time_on:4>1803 \r\n"
                  "<freq:7>10368.0 <band:3>3cm <mode:3>SSB  <rst_sent:2>59 <stx:3>001 \r\n"
                  "<rst_rcvd:2>59 <srx:4>1234 <gridsquare:6>JO60AA  <eor>\r\n"
                  "\r\n");
}

TEST(AdifExport, ExtrasWithoutANumberLeaveTheFileAsWithoutExtras) {
    Station s;
    s.WriteBand(2, {kCwExample, {.Call = "QB1XX", .Loc = "IO91WM"}});
    ExportAdif(s.Ctx);
    const std::string plain = s.ReadFile("APRIL.ADI");
    // An export appends to an existing file, so without this removal the second run would hold the
    // contacts twice and could not equal the first.
    ASSERT_TRUE(std::filesystem::remove(s.Dir.Path() + "/APRIL.ADI"));
    ContactExtras extras;
    extras.Set({2, 2}, {"", {{"pos", "2"}}});  // a later version's field, no number
    extras.Set({3, 1}, {"15", {}});            // a number of a band with no file
    ExportAdif(s.Ctx, extras);
    EXPECT_EQ(s.ReadFile("APRIL.ADI"), plain);
}

// The rig's frequency replaces the band's nominal one only where it was logged.
TEST(AdifExport, ALoggedFrequencyIsWrittenInMegahertz) {
    Station s;
    s.WriteBand(2, {kCwExample, {.Call = "QB1XX", .Loc = "IO91WM"}});
    ContactExtras extras;
    // The third value is the frequency in hertz; the empty number before it keeps srx out of the
    // record.
    extras.Set({2, 1}, {"", {}, 144300000});
    ExportAdif(s.Ctx, extras);
    const std::string file = s.ReadFile("APRIL.ADI");
    // The second call splits the file, so each frequency is looked for in its own record. A search
    // that finds nothing yields npos, the largest size_t, which fails the less-than check as well.
    const size_t second = file.find("QB1XX");
    EXPECT_LT(file.find("<freq:5>144.3 <band:2>2m <mode:2>CW "), second);
    EXPECT_NE(file.find("<freq:7>00144.0 <band:2>2m <mode:3>SSB ", second), std::string::npos);
    // A logged frequency is written without leading zeros and with as many decimals as it needs,
    // but at least one: 50000000 gives 50.0 and 432200125 gives 432.200125. The type has 64 bits
    // because 10368100000 Hz does not fit in 32.
    const std::pair<int64_t, const char*> cases[] = {{144300000, "144.3"},
                                                     {432200000, "432.2"},
                                                     {50000000, "50.0"},
                                                     {10368100000, "10368.1"},
                                                     {432200125, "432.200125"}};
    for (const auto& [hz, text] : cases) EXPECT_EQ(AdifMegahertz(hz), text) << hz;
}

// The BAND of every label, and FREQ inside that band's edges as the ADIF
// band enumeration gives them (MHz), so that a reader checking one against
// the other finds them agreeing.
TEST(AdifExport, BandFollowsTheLabelAndHoldsTheFrequency) {
    struct Case {
        const char* Label;
        const char* Band;
        double Low, High;
    };
    const Case cases[] = {
        {"50 M", "6m", 50, 54},           {"144M", "2m", 144, 148},
        {"432M", "70cm", 420, 450},       {"1.3G", "23cm", 1240, 1300},
        {"2.3G", "13cm", 2300, 2450},     {"3.4G", "9cm", 3300, 3500},
        {"5.7G", "6cm", 5650, 5925},      {"10 G", "3cm", 10000, 10500},
        {"24 G", "1.25cm", 24000, 24250}, {"47 G", "6mm", 47000, 47200},
        {"??", "6mm", 47000, 47200},  // a damaged label: the last band, as FREQ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        const std::string lines = AdifRecordLines(
            test::MakeRecord(1, {.Call = "QA1A", .Loc = "JO60AA", .Band = c.Label}));
        // The length is part of the searched text, so 6m, tagged 2, cannot be mistaken for 6mm,
        // tagged 3.
        const std::string band =
            "<band:" + std::to_string(std::strlen(c.Band)) + ">" + c.Band + " ";
        EXPECT_NE(lines.find(band), std::string::npos) << lines;
        const size_t freq = lines.find("<freq:");
        ASSERT_NE(freq, std::string::npos);
        // atof starts behind the closing bracket of the tag and stops at the blank after the
        // value; the leading zeros do no harm, so 00144.0 reads as 144.
        const double mhz = std::atof(lines.c_str() + lines.find('>', freq) + 1);
        // The edges count as inside: the nominal 50.0 and 144.0 lie exactly on the lower edge of
        // their bands.
        EXPECT_GE(mhz, c.Low);
        EXPECT_LE(mhz, c.High);
    }
}

// The timestamp is the program's clock, as the time dialog set it, not the
// host's; the header text never holds a "<" that a reader would take for a field.
TEST(AdifExport, TheHeaderIsDatedByTheProgramClock) {
    Station s;
    ASSERT_TRUE(s.Ctx.Clock.SetDate(2027, 1, 3));
    ASSERT_TRUE(s.Ctx.Clock.SetTime(23, 59, 58));
    // Both angle brackets are dropped and the letters between them stay, so QA1<B> is printed as
    // QA1B. The same date appears twice in the expected header, as 030127 in the text line and as
    // 20270103 in the timestamp.
    s.Ctx.Station.OwnCall = "QA1<B>";
    EXPECT_EQ(AdifHeaderLine(s.Ctx),
              "Export from TESKALO ver 3.4ss *** QA1B *** 030127\r\n"
              "<ADIF_VER:5>3.1.4 <PROGRAMID:7>TESKALO <PROGRAMVERSION:5>3.4ss "
              "<CREATED_TIMESTAMP:15>20270103 235958 <eoh>\r\n");
}

// Why the third-party reader cannot run here, or empty when it can.
std::string ThirdPartyReaderMissing() {
    const std::string dir = TESKALO_SOURCE_DIR "/tests/reports/adif_reader";
    // The shell's exit status tells whether node is on the path. This is asked first, since
    // installing the modules needs npm, which comes with Node.js.
    if (std::system("command -v node >/dev/null 2>&1") != 0)
        return "node is not installed: the ADIF reader needs Node.js and npm "
               "(scripts/setup.sh installs them)";
    if (!std::filesystem::exists(dir + "/node_modules/adif-parser-ts/package.json"))
        return "the ADIF reader's modules are missing: run `npm ci` in " + dir;
    return "";
}

// What the third-party reader found: "header" and "<record>\t<field>" to value.
std::map<std::string, std::string> ReadWithThirdPartyParser(const std::string& path) {
    // The single quotes keep a path with blanks together as one argument for the shell.
    const std::string command =
        std::string("node " TESKALO_SOURCE_DIR "/tests/reports/adif_reader/read_adif.js '") + path +
        "'";
    std::map<std::string, std::string> found;
    FILE* pipe = ::popen(command.c_str(), "r");
    // An empty map makes the callers fail, either in their comparison or at the first field they
    // look up.
    if (!pipe) return found;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // The pipe is read to its end before this call, which waits for the reader to exit; a reader
    // still blocked on a full pipe would never finish.
    EXPECT_EQ(::pclose(pipe), 0) << "the ADIF reader failed: " << command;
    for (size_t at = 0; at < out.size();) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        // The last tab parts key from value because a key may hold a tab itself: "1\tcall\tQ50/P"
        // is stored as "1\tcall" with the value Q50/P. Values must therefore be free of tabs.
        const size_t tab = line.rfind('\t');
        if (tab != std::string::npos) found[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return found;
}

TEST(AdifExport, AnotherAuthorsParserReadsEveryFieldAsExported) {
    Station s;
    s.WriteBand(
        1, {{.Call = "Q50/P", .Loc = "JO60AA", .Mode = "FM ", .Band = "50 M", .Date = "311299"}});
    s.WriteBand(4, {{.Call = "QMW1",
                     .Loc = EmptyLocatorMark,  // logged without a locator
                     .Mode = "AM ",
                     .Sent = "57A",
                     .Rcvd = "55 ",
                     .Band = "10 G",
                     .Date = "010100",
                     .Time = "2359"}});
    s.Load(2, {kCwExample, {.Call = "QM5ABC", .Loc = "IO91WM", .Date = "010191", .Time = "0007"}});
    ExportAdif(s.Ctx);
    ExportAdif(s.Ctx);  // the appended copy must read back too
    const std::string file = s.ReadFile("APRIL.ADI");
    EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](char c) { return c > 0; })) << "not ASCII";
    // A missing reader fails the test and does not skip it, and the message says what to install.
    // The check stands after the ASCII check, so that one runs even without Node.js.
    if (const std::string missing = ThirdPartyReaderMissing(); !missing.empty()) FAIL() << missing;
    const auto found = ReadWithThirdPartyParser(s.Dir.Path() + "/APRIL.ADI");
    std::map<std::string, std::string> want = {
        {"header", "Export from TESKALO ver 3.4ss *** QA1AB *** 221226"},
        {"header\tadif_ver", "3.1.4"},
        {"header\tprogramid", "TESKALO"},
        {"header\tprogramversion", "3.4ss"},
        {"header\tcreated_timestamp", "20261222 080703"}};
    // In export order: band 1, the two contacts of band 2, then band 4. The sent number starts
    // again at 001 in each band, and QMW1 has no gridsquare because it was logged without a
    // locator.
    const std::vector<std::map<std::string, std::string>> records = {
        {{"call", "Q50/P"},
         {"qso_date", "19991231"},
         {"time_on", "1803"},
         {"freq", "00050.0"},
         {"band", "6m"},
         {"mode", "FM"},
         {"rst_sent", "59"},
         {"stx", "001"},
         {"rst_rcvd", "59"},
         {"gridsquare", "JO60AA"}},
        {{"call", "QQ1QQ"},
         {"qso_date", "20240517"},
         {"time_on", "1803"},
         {"freq", "00144.0"},
         {"band", "2m"},
         {"mode", "CW"},
         {"rst_sent", "599"},
         {"stx", "001"},
         {"rst_rcvd", "579"},
         {"gridsquare", "JO59JW"}},
        {{"call", "QM5ABC"},
         {"qso_date", "19910101"},
         {"time_on", "0007"},
         {"freq", "00144.0"},
         {"band", "2m"},
         {"mode", "SSB"},
         {"rst_sent", "59"},
         {"stx", "002"},
         {"rst_rcvd", "59"},
         {"gridsquare", "IO91WM"}},
        {{"call", "QMW1"},
         {"qso_date", "20000101"},
         {"time_on", "2359"},
         {"freq", "10368.0"},
         {"band", "3cm"},
         {"mode", "AM"},
         {"rst_sent", "57A"},
         {"stx", "001"},
         {"rst_rcvd", "55"}},
    };
    // The reader numbers records from 1 through the whole file, so the appended copy continues the
    // count: with four records, the first of the second copy has the key number 1 * 4 + 0 + 1 = 5.
    for (size_t copy = 0; copy < 2; ++copy)
        for (size_t i = 0; i < records.size(); ++i)
            for (const auto& [field, value] : records[i])
                want[std::to_string(copy * records.size() + i + 1) + "\t" + field] = value;
    // Comparing the whole maps also catches a field or record too many, such as a gridsquare for
    // QMW1 or a second header read as a contact.
    EXPECT_EQ(found, want);
}

TEST(AdifExport, AnotherAuthorsParserReadsTheNumbersSentAndThoseReceivedWhereLogged) {
    Station s;
    s.WriteBand(2, {kCwExample, {.Call = "QB1XX", .Loc = "IO91WM"}});
    ContactExtras extras;
    // The zero in front is not kept: 0123 comes back as 123, already three digits long, whereas a
    // shorter number would be filled up with zeros.
    extras.Set({2, 1}, {"0123", {}});
    ExportAdif(s.Ctx, extras);
    if (const std::string missing = ThirdPartyReaderMissing(); !missing.empty()) FAIL() << missing;
    const auto found = ReadWithThirdPartyParser(s.Dir.Path() + "/APRIL.ADI");
    // at() throws when the key is absent, so a missing field fails the test; where absence is
    // wanted, count() is used instead.
    EXPECT_EQ(found.at("1\tstx"), "001");
    EXPECT_EQ(found.at("1\tsrx"), "123");
    EXPECT_EQ(found.at("1\tgridsquare"), "JO59JW");
    EXPECT_EQ(found.at("2\tstx"), "002");
    EXPECT_EQ(found.count("2\tsrx"), 0u);
    EXPECT_EQ(found.at("2\tgridsquare"), "IO91WM");
}

}  // namespace
}  // namespace teskalo
