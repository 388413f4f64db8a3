// The Cabrillo file read back with a reader written from the format
// description and compared, field by field, with the band log files on disk.

#include "reports/cabrillo_export.h"

#include <gtest/gtest.h>

#include <map>

#include "reports/cabrillo_parser.h"
#include "reports/entry_fixture.h"

namespace teskalo {
namespace {

using test::CabrilloLog;
using test::EntryCase;
using test::EntryStation;

// Compared as a list, so the order of the header lines is tested along with their presence.
const std::vector<std::string> kHeaderTags = {"CONTEST",
                                              "CALLSIGN",
                                              "CATEGORY-OPERATOR",
                                              "CATEGORY-BAND",
                                              "CATEGORY-MODE",
                                              "CATEGORY-POWER",
                                              "CATEGORY-STATION",
                                              "CATEGORY-TRANSMITTER",
                                              "GRID-LOCATOR",
                                              "CLAIMED-SCORE",
                                              "CLUB",
                                              "OPERATORS",
                                              "ADDRESS",
                                              "CREATED-BY"};

// A tag the file must not have.
const std::string kAbsent = "(absent)";

// The keys are the labels exactly as the band logs store them, blanks included. They are looked up
// with at(), so a label or mode new to the fixture needs an entry here or the test throws.
const std::map<std::string, std::string> kBandTokens = {
    {"144M", "144"}, {"432M", "432"}, {"1.3G", "1.2G"}, {"10 G", "10G"}};
const std::map<std::string, std::string> kModes = {
    {"SSB", "PH"}, {"CW ", "CW"}, {"AM ", "PH"}, {"FM ", "FM"}};

// Keeps the order of the file and any repeated tag; going through a map would lose both.
std::vector<std::string> Tags(const CabrilloLog& log) {
    std::vector<std::string> tags;
    for (const auto& [t, v] : log.Tags) tags.push_back(t);
    return tags;
}

TEST(CabrilloExport, EveryContactOfEveryBandAgreesWithTheBandLogs) {
    EntryStation s;
    // The last argument allows replacing an existing file. It is not needed here, as the station
    // starts without one.
    const ExportOutcome out = WriteCabrillo(s.Disk, s.Gather(), false);
    ASSERT_EQ(out.Status, ExportOutcome::Result::Written);
    EXPECT_EQ(out.Written, std::vector<std::string>{"APRIL.CBR"});
    const CabrilloLog log = test::ParseCabrillo(s.ReadFile("APRIL.CBR"));
    // Compared with an empty list instead of tested for emptiness, so that a failure prints the
    // parser's complaints.
    EXPECT_EQ(log.Problems, std::vector<std::string>{});
    EXPECT_EQ(Tags(log), kHeaderTags);
    const std::map<std::string, std::string> header = {
        {"CONTEST", "IARU R1 UHF"},
        {"CALLSIGN", "QA1AB"},
        {"CATEGORY-OPERATOR", "SINGLE-OP"},
        {"CATEGORY-BAND", "ALL"},
        {"CATEGORY-MODE", "MIXED"},
        {"CATEGORY-POWER", "LOW"},
        {"CATEGORY-STATION", "PORTABLE"},
        {"CATEGORY-TRANSMITTER", "ONE"},
        {"GRID-LOCATOR", "JO59JW"},
        {"CLAIMED-SCORE", "11907"},  // the four EDI totals
        {"CLUB", "QRO Club"},
        {"OPERATORS", "QA1AB QA2CD"},
        {"ADDRESS", "Street 1"},
        {"CREATED-BY", "TESKALO LOG 3.4ss"}};
    for (const auto& [tag, value] : header) EXPECT_EQ(log.Value(tag), value) << tag;

    // Every contact, dupes included, in time order; equal minutes keep file order.
    struct Want {
        int Group, Number;
    };
    // Group is the band number and Number the place in that band's log, from 1. The contacts of
    // band 2 are split around those of band 3, which shows that the bands are merged by time and
    // not written one after the other.
    const std::vector<Want> order = {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {2, 1}, {2, 2}, {2, 3},
                                     {3, 1}, {3, 2}, {3, 3}, {2, 4}, {2, 5}, {2, 6}};
    // Must stop the test on a mismatch, because the loop below indexes log.Qsos by the positions
    // in order.
    ASSERT_EQ(log.Qsos.size(), order.size());
    const std::vector<EntryCase> cases = test::EntryCases();
    for (size_t i = 0; i < order.size(); ++i) {
        // Two sources make up the expected line: most columns come from the record on disk, while
        // the received number and the locator come from the fixture's case at the same place. Both
        // lists start at 0, hence the minus one.
        const auto placed = test::CasesOfGroup(cases, order[i].Group);
        const EntryCase& c = placed.at(static_cast<size_t>(order[i].Number - 1)).Case;
        const QsoRecord r =
            s.BandRecords(order[i].Group).at(static_cast<size_t>(order[i].Number - 1));
        SCOPED_TRACE(r.Call.Str() + " " + r.Time.Str());
        const std::string d = r.Date.Str();
        // The stored date is day, month, year, so 170524 turns into 2024-05-17; the fixed 20
        // assumes contacts from 2000 on. A contact without a received number must show 000, and
        // one without a locator six dashes.
        const std::vector<std::string> want = {
            kBandTokens.at(r.Band.Str()),
            kModes.at(r.Mode.Str()),
            "20" + d.substr(4, 2) + "-" + d.substr(2, 2) + "-" + d.substr(0, 2),
            r.Time.Str(),
            "QA1AB",
            test::WithoutBlanks(r.RstSent.Str()),
            test::ThreeDigits(order[i].Number),
            "JO59JW",
            r.Call.Str(),
            test::WithoutBlanks(r.RstRcvd.Str()),
            c.RcvdNr.empty() ? "000" : c.RcvdNr,
            c.Loc.empty() ? "------" : c.Loc};
        EXPECT_EQ(log.Qsos[i], want);
    }
}

// The example line of the format description, column for column.
TEST(CabrilloExport, AQsoLineHasTheColumnsOfTheFormatsExample) {
    test::Station s;
    s.WriteBand(2, {{.Call = "QA9AAA", .Loc = "JO70FD", .Date = "231226", .Time = "1752"}});
    ContactExtras extras;
    extras.Set({2, 1}, {"15", {}});
    const std::string text = CabrilloText(GatherContestLog(s.Ctx, extras, {}));
    // The searched text runs from the line break before the contact to the closing tag, so it also
    // proves that nothing follows the contact but the end of the log. The blanks count: they place
    // the columns.
    EXPECT_NE(text.find("\r\nQSO:   144 PH 2026-12-23 1752 QA1AB         59  001  JO59JW "
                        "QA9AAA        59  015  JO70FD\r\nEND-OF-LOG:\r\n"),
              std::string::npos)
        << text;
}

TEST(CabrilloExport, CategoriesFollowTheBandsModesPowerAndSection) {
    struct Case {
        const char* Name;
        std::vector<test::Qso> Qsos;
        std::string Section, Power, Portable;
        std::map<std::string, std::string> Want;
    };
    // The three contacts differ in mode, and the cases combine them to reach CW, SSB, FM and
    // MIXED.
    const test::Qso cw{.Call = "QA9AAA", .Loc = "KP20LE", .Mode = "CW ", .Sent = "599"};
    const test::Qso am{.Call = "QB9BBB", .Loc = "KP20LE", .Mode = "AM "};
    const test::Qso fm{.Call = "QC9CCC", .Loc = "KP20LE", .Mode = "FM "};
    // Power is given as text: 5 falls under QRP and 400 under HIGH, while an empty text or one
    // that is no number leaves the tag out. The section is matched without regard to case, as
    // "MULTI" and "single" both show, and a portable address alone makes the station PORTABLE.
    const Case cases[] = {
        {"one CW band, QRP, multi",
         {cw},
         "MULTI",
         "5",
         "Hill",
         {{"CATEGORY-BAND", "2M"},
          {"CATEGORY-MODE", "CW"},
          {"CATEGORY-POWER", "QRP"},
          {"CATEGORY-OPERATOR", "MULTI-OP"},
          {"CATEGORY-STATION", "PORTABLE"}}},
        {"AM counts as phone, high power, fixed",
         {am},
         "single",
         "400",
         "",
         {{"CATEGORY-MODE", "SSB"},
          {"CATEGORY-POWER", "HIGH"},
          {"CATEGORY-OPERATOR", "SINGLE-OP"},
          {"CATEGORY-STATION", "FIXED"}}},
        {"FM only, no power given, checklog",
         {fm, fm},
         "checklog",
         "",
         "",
         {{"CATEGORY-MODE", "FM"}, {"CATEGORY-POWER", kAbsent}, {"CATEGORY-OPERATOR", "CHECKLOG"}}},
        {"two modes, power not a number",
         {cw, am},
         "",
         "abc",
         "",
         {{"CATEGORY-MODE", "MIXED"}, {"CATEGORY-POWER", kAbsent}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::Station s;
        s.Ctx.Station.PortableAddress = c.Portable;
        s.WriteBand(2, c.Qsos);
        ContestDetails details;
        details.Section = c.Section;
        details.Power = c.Power;
        const CabrilloLog log =
            test::ParseCabrillo(CabrilloText(GatherContestLog(s.Ctx, {}, details)));
        EXPECT_EQ(log.Problems, std::vector<std::string>{});
        // For a tag that is not in the file, Value answers with the text "<missing TAG>", so the
        // marker for an absent tag is turned into that before comparing.
        for (const auto& [tag, value] : c.Want)
            EXPECT_EQ(log.Value(tag), value == kAbsent ? "<missing " + tag + ">" : value) << tag;
    }
}

// A station that gave nothing but its call and locator: every header line
// has a value, the tags without one are not there at all.
TEST(CabrilloExport, ATagWithoutAValueIsLeftOut) {
    test::Station s;
    s.Ctx.Station.OperatorText = "";
    s.Ctx.Station.HomeAddress = "";
    s.Ctx.Station.PortableAddress = "";
    s.WriteBand(2, {{.Call = "QA9AAA", .Loc = "JO70FD"}});
    ContestDetails details;
    details.Club = "\xCD\xCD";  // box drawing only: nothing left in ASCII
    const std::string text = CabrilloText(GatherContestLog(s.Ctx, {}, details));
    const CabrilloLog log = test::ParseCabrillo(text);
    EXPECT_EQ(log.Problems, std::vector<std::string>{});
    // OPERATORS stays although the operator text is empty, whereas CONTEST, CATEGORY-POWER, CLUB
    // and ADDRESS have nothing to show and disappear.
    EXPECT_EQ(Tags(log), (std::vector<std::string>{"CALLSIGN", "CATEGORY-OPERATOR", "CATEGORY-BAND",
                                                   "CATEGORY-MODE", "CATEGORY-STATION",
                                                   "CATEGORY-TRANSMITTER", "GRID-LOCATOR",
                                                   "CLAIMED-SCORE", "OPERATORS", "CREATED-BY"}));
    for (const auto& [tag, value] : log.Tags) EXPECT_NE(value, "") << tag;
    // The first colon directly before a line end has to be the one that closes the file. Its
    // position is the size minus 3, the length of the colon, CR and LF; an empty tag further up
    // would be found earlier.
    EXPECT_EQ(text.find(":\r\n"), text.size() - 3) << "a tag ended empty before END-OF-LOG:";
}

TEST(CabrilloExport, StationTextsAreWrittenInSevenBitAscii) {
    EntryStation s;
    // The operator text is taken apart: the call goes to OPERATORS and the rest to NAME, where the
    // byte \x94 is spelled oe.
    s.Ctx.Station.OperatorText = "QA1AB J\x94rg";
    // Written as two literals because the e after \xE1 would otherwise be read as a further hex
    // digit.
    s.Ctx.Station.HomeAddress =
        "Stra\xE1"
        "e 1";
    ContestDetails details = test::kDetails;
    // One letter may become two, as \x84 gives ae and \x8F gives Aa, while the box drawing byte
    // \xCD vanishes without leaving a mark.
    details.Club = "K\x84hler \xCD\x8F";
    const CabrilloLog log = test::ParseCabrillo(CabrilloText(s.Gather(details)));
    EXPECT_EQ(log.Problems, std::vector<std::string>{});
    EXPECT_EQ(log.Value("NAME"), "Joerg");
    EXPECT_EQ(log.Value("OPERATORS"), "QA1AB");
    EXPECT_EQ(log.Value("ADDRESS"), "Strasse 1");
    EXPECT_EQ(log.Value("CLUB"), "Kaehler Aa");
}

TEST(CabrilloExport, AnExistingFileIsKeptUnlessConfirmedAndAnEmptyLogWritesNone) {
    EntryStation s;
    s.WriteFile("APRIL.CBR", "old");
    const ExportOutcome refused = WriteCabrillo(s.Disk, s.Gather(), false);
    EXPECT_EQ(refused.Status, ExportOutcome::Result::Exists);
    EXPECT_EQ(s.ReadFile("APRIL.CBR"), "old");
    // Confirmed, the file is replaced and not appended to: it now begins with the opening tag
    // instead of "old".
    EXPECT_EQ(WriteCabrillo(s.Disk, s.Gather(), true).Status, ExportOutcome::Result::Written);
    EXPECT_TRUE(s.ReadFile("APRIL.CBR").starts_with("START-OF-LOG: 3.0\r\n"));

    // The confirmation is given here too, so the missing contacts are the sole reason for writing
    // nothing, and no empty file may be left behind.
    test::Station empty;
    EXPECT_EQ(WriteCabrillo(empty.Disk, GatherContestLog(empty.Ctx, {}, {}), true).Status,
              ExportOutcome::Result::NoContacts);
    EXPECT_FALSE(empty.FileExists("APRIL.CBR"));
}

}  // namespace
}  // namespace teskalo
