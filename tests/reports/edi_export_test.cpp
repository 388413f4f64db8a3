// The EDI files read back with a reader written from the format description
// and compared, field by field, with the band log files on disk.

#include "reports/edi_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "reports/edi_parser.h"
#include "reports/entry_fixture.h"
#include "reports/seven_bit_text.h"

namespace teskalo {
namespace {

using test::EdiFile;
using test::EntryCase;
using test::EntryStation;

// The header keys in the order the format lists them.
const std::vector<std::string> kHeaderKeys = {
    "TName", "TDate", "PCall", "PWWLo", "PExch", "PAdr1", "PAdr2", "PSect", "PBand",
    "PClub", "RName", "RCall", "RAdr1", "RAdr2", "RPoCo", "RCity", "RCoun", "RPhon",
    "RHBBS", "MOpe1", "MOpe2", "STXEq", "SPowe", "SRXEq", "SAnte", "SAntH", "CQSOs",
    "CQSOP", "CWWLs", "CWWLB", "CExcs", "CExcB", "CDXCs", "CDXCB", "CToSc", "CODXC"};

// The keys are three characters wide, as the band log stores the mode, so CW, AM and FM carry a
// blank. A mode not listed makes at() throw and the test fail.
const std::map<std::string, std::string> kModeCodes = {
    {"SSB", "1"}, {"CW ", "2"}, {"AM ", "5"}, {"FM ", "6"}};

// Returns the keys in the order the parsed header holds them, so one comparison with kHeaderKeys
// finds a missing, doubled or misplaced key.
std::vector<std::string> Keys(const EdiFile& f) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : f.Header) keys.push_back(k);
    return keys;
}

// Sorted because a directory iterator promises no order. Anything with the extension counts, and
// only in capitals.
std::vector<std::string> EdiFilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".EDI") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One band's file: which band file its contacts come from, their labels, totals.
struct BandWant {
    std::string File, PBand, Label;
    // Number of the band log file the contacts are read from. The 1.3 GHz and 10 GHz bands share
    // group 4, so Label has to tell their contacts apart.
    int Group;
    // Only the header values that are checked for this band; a key left out here is not compared.
    std::map<std::string, std::string> Values;
};

// The total is the points plus the square bonus: on 144 MHz 3 x 500 = 1500 and 3941 + 1500 = 5441.
// On 10 GHz a kilometre gives 4 points, so 785 km become 3140, and one square adds 100 for 3240.
// CODXC carries the true distance: its 15935 km on 144 MHz exceed all the points of that band.
const std::vector<BandWant> kBands = {
    {"APRIL_144.EDI",
     "144 MHz",
     "144M",
     2,
     {{"TDate", "20240517;20240518"},
      {"CQSOs", "3;1"},  // neither the dupes nor the contact without a locator
      {"CQSOP", "3941"},
      {"CWWLs", "3;500;1"},
      {"CWWLB", "1500"},
      {"CToSc", "5441"},
      {"CODXC", "QD3DX;QF56OD;15935"}}},
    {"APRIL_432.EDI",
     "432 MHz",
     "432M",
     3,
     {{"TDate", "20240517;20240517"},
      {"CQSOs", "1;1"},
      {"CQSOP", "785"},
      {"CWWLs", "1;300;1"},
      {"CWWLB", "300"},
      {"CToSc", "1085"},
      {"CODXC", "QA9AAA;KP20LE;785"}}},
    {"APRIL_1296.EDI",
     "1,3 GHz",
     "1.3G",
     4,
     {{"CQSOs", "2;1"},
      {"CQSOP", "1941"},
      {"CWWLs", "2;100;1"},
      {"CWWLB", "200"},
      {"CToSc", "2141"},
      {"CODXC", "QG6MW;IO91WM;1156"}}},
    {"APRIL_10368.EDI",
     "10 GHz",
     "10 G",
     4,
     {{"CQSOs", "1;1"},
      {"CQSOP", "3140"},
      {"CWWLs", "1;100;1"},
      {"CWWLB", "100"},  // each band holds its own squares' bonus
      {"CToSc", "3240"},
      {"CODXC", "QA9AAA;KP20LE;785"}}},
};

TEST(EdiExport, EveryRecordOfEveryBandAgreesWithTheBandLogs) {
    EntryStation s;
    const ExportOutcome out = WriteEdiFiles(s.Disk, s.Gather(), false);
    ASSERT_EQ(out.Status, ExportOutcome::Result::Written);
    std::vector<std::string> names;
    for (const BandWant& b : kBands) names.push_back(b.File);
    // Compared before sorting, since the outcome lists the files in band order. Sorted by name,
    // APRIL_10368.EDI would come first.
    EXPECT_EQ(out.Written, names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(EdiFilesIn(s.Dir.Path()), names) << "no file for a band without contacts";

    const std::vector<EntryCase> cases = test::EntryCases();
    for (const BandWant& b : kBands) {
        SCOPED_TRACE(b.File);
        const EdiFile f = test::ParseEdi(s.ReadFile(b.File));
        // Whatever the reader objected to is listed here, so an empty list means the file follows
        // the format as the reader knows it.
        EXPECT_EQ(f.Problems, std::vector<std::string>{});
        EXPECT_EQ(f.FirstLine, "[REG1TEST;1]");
        EXPECT_EQ(Keys(f), kHeaderKeys);
        EXPECT_EQ(f.Value("PBand"), b.PBand);
        for (const auto& [key, value] : b.Values) EXPECT_EQ(f.Value(key), value) << key;
        // The version ends in a sharp s, which the seven-bit text spells as ss.
        EXPECT_EQ(f.EndText, " TESKALO LOG 3.4ss");

        // The band's contacts, in file order, beside the records on disk.
        const std::vector<QsoRecord> disk = s.BandRecords(b.Group);
        const auto placed = test::CasesOfGroup(cases, b.Group);
        // Counts the records of this file used so far. It moves on only for contacts of this band,
        // while the contact number runs through the whole group.
        size_t n = 0;
        for (const auto& p : placed) {
            // Contact numbers start at 1 and follow the order of the band log, so number 1 is
            // record 0.
            const QsoRecord& r = disk.at(static_cast<size_t>(p.Number - 1));
            // Skips the other bands of a shared log. Their contacts still use up numbers, so the
            // sent numbers in one EDI file may have gaps.
            if (r.Band.Str() != b.Label) continue;
            SCOPED_TRACE(r.Call.Str() + " " + r.Time.Str());
            // Ends the test before the index below runs past the records when the file has too
            // few.
            ASSERT_LT(n, f.Records.size());
            const std::vector<std::string>& rec = f.Records[n++];
            const std::string d = r.Date.Str();
            // The band log holds the date as day, month, year and the EDI record wants it
            // reversed: 170524 becomes 240517. The fields after it follow the order of the record,
            // with empty strings for those that stay blank, and dupes are listed too, marked D.
            const std::vector<std::string> want = {d.substr(4, 2) + d.substr(2, 2) + d.substr(0, 2),
                                                   r.Time.Str(),
                                                   r.Call.Str(),
                                                   kModeCodes.at(r.Mode.Str()),
                                                   test::WithoutBlanks(r.RstSent.Str()),
                                                   test::ThreeDigits(p.Number),
                                                   test::WithoutBlanks(r.RstRcvd.Str()),
                                                   p.Case.RcvdNr,
                                                   "",
                                                   p.Case.Loc,
                                                   std::to_string(p.Case.Points),
                                                   "",
                                                   p.Case.NewSquare ? "N" : "",
                                                   "",
                                                   p.Case.Dupe ? "D" : ""};
            EXPECT_EQ(rec, want);
        }
        // Finds records left over in the file that no contact in the band log accounts for.
        EXPECT_EQ(n, f.Records.size());
    }
}

TEST(EdiExport, StationAndDialogTextsFillTheHeaderInSevenBitAscii) {
    EntryStation s;
    // Calls and names are mixed in one line. The first call becomes RCall and the second MOpe1,
    // while the remaining words are joined to the name Joerg Mueller.
    s.Ctx.Station.OperatorText = "qa1ab J\x94rg QA2CD M\x81ller";
    // The literal is split after the escape because a hex escape takes in every hex digit that
    // follows, and the e would become part of it. The two characters at the end have no spelling
    // and vanish, which leaves the blank before them in RAdr1.
    s.Ctx.Station.HomeAddress =
        "Stra\xE1"
        "e 1 \xCD\xCD";
    // Goes to PAdr1, while the home address goes to RAdr1. The capital standing alone becomes Aa,
    // not AA.
    s.Ctx.Station.PortableAddress = "K\x84hler \x8F";
    ContestDetails details = test::kDetails;
    // The last character is dropped, so the contest name comes out as "Ete " with its blank kept.
    details.ContestName = "\x90t\x82 \x9B";
    details.Club = "\x8E\x99\x9A \x86\x91\x92 \x80\x87\xA4\xA5";
    WriteEdiFiles(s.Disk, s.Gather(details), false);
    const EdiFile f = test::ParseEdi(s.ReadFile("APRIL_432.EDI"));
    EXPECT_EQ(f.Problems, std::vector<std::string>{});
    // One rig text fills both STXEq and SRXEq. Fields the program has no value for, such as PExch
    // and PAdr2, are expected empty.
    const std::map<std::string, std::string> want = {{"TName", "Ete "},
                                                     {"PCall", "QA1AB"},
                                                     {"PWWLo", "JO59JW"},
                                                     {"PExch", ""},
                                                     {"PAdr1", "Kaehler Aa"},
                                                     {"PAdr2", ""},
                                                     {"PSect", "SINGLE"},
                                                     {"PClub", "AEOEUE aaaeAe CcnN"},
                                                     {"RName", "Joerg Mueller"},
                                                     {"RCall", "QA1AB"},
                                                     {"RAdr1", "Strasse 1 "},
                                                     {"MOpe1", "QA2CD"},
                                                     {"MOpe2", ""},
                                                     {"STXEq", "TRX 2000"},
                                                     {"SPowe", "100"},
                                                     {"SRXEq", "TRX 2000"},
                                                     {"SAnte", "2x9 el"},
                                                     {"SAntH", "12;450"},
                                                     {"CExcs", "0;0;1"},
                                                     {"CExcB", "0"},
                                                     {"CDXCs", "0;0;1"},
                                                     {"CDXCB", "0"}};
    for (const auto& [key, value] : want) EXPECT_EQ(f.Value(key), value) << key;
}

TEST(EdiExport, WithoutOperatorCallsTheOwnCallIsResponsible) {
    EntryStation s;
    s.Ctx.Station.OperatorText = "";
    // Without a portable address PAdr1 falls back to the home address.
    s.Ctx.Station.PortableAddress = "";
    WriteEdiFiles(s.Disk, s.Gather(), false);
    const EdiFile f = test::ParseEdi(s.ReadFile("APRIL_144.EDI"));
    EXPECT_EQ(f.Value("RCall"), "QA1AB");
    EXPECT_EQ(f.Value("MOpe1"), "");
    EXPECT_EQ(f.Value("PAdr1"), "Street 1");
}

TEST(EdiExport, AnExistingFileIsReplacedOnlyWhenConfirmed) {
    EntryStation s;
    // This is the second file in band order, so a check made only as each file's turn came would
    // already have written APRIL_144.EDI.
    s.WriteFile("APRIL_432.EDI", "old");
    const ContestLog log = s.Gather();
    const ExportOutcome refused = WriteEdiFiles(s.Disk, log, false);
    EXPECT_EQ(refused.Status, ExportOutcome::Result::Exists);
    EXPECT_EQ(refused.Existing, std::vector<std::string>{"APRIL_432.EDI"});
    // The refusal comes before anything is written: the old file is still the only one.
    EXPECT_EQ(EdiFilesIn(s.Dir.Path()), std::vector<std::string>{"APRIL_432.EDI"});
    EXPECT_EQ(s.ReadFile("APRIL_432.EDI"), "old");

    // The same gathered log is used again; only the last argument, the consent to overwrite,
    // differs.
    const ExportOutcome replaced = WriteEdiFiles(s.Disk, log, true);
    EXPECT_EQ(replaced.Status, ExportOutcome::Result::Written);
    EXPECT_EQ(replaced.Written.size(), 4u);
    EXPECT_TRUE(s.ReadFile("APRIL_432.EDI").starts_with("[REG1TEST;1]\r\n"));
}

TEST(EdiExport, ALogWithoutContactsWritesNothing) {
    test::Station s;
    // Overwriting is allowed here, so the empty log is the only reason left for writing nothing.
    const ExportOutcome out = WriteEdiFiles(s.Disk, GatherContestLog(s.Ctx, {}, {}), true);
    EXPECT_EQ(out.Status, ExportOutcome::Result::NoContacts);
    EXPECT_EQ(EdiFilesIn(s.Dir.Path()), std::vector<std::string>{});
}

// A failed write is returned with the file and the reason; the band logs and
// the extras stay as they were, and so does every file not yet reached.
TEST(EdiExport, AFailedWriteIsReportedAndLosesNothing) {
    EntryStation s;
    const ContestLog log = s.Gather();
    // Copies taken before the failures, to be compared with the disk at the end.
    const std::string band144 = s.ReadFile("APRIL.144"), extras = s.ReadFile("APRIL.QSX");

    // The log was gathered from the working directory beforehand, so only the writing meets the
    // missing one.
    const Files gone(s.Dir.Path() + "/no-such-directory");
    const ExportOutcome nowhere = WriteEdiFiles(gone, log, true);
    EXPECT_EQ(nowhere.Status, ExportOutcome::Result::Failed);
    EXPECT_EQ(nowhere.FailedFile, "APRIL_144.EDI");
    EXPECT_EQ(nowhere.Reason, "No such file or directory");
    EXPECT_TRUE(nowhere.Written.empty());

    // Something in the way of the second file: the first stays written.
    std::filesystem::create_directory(s.Dir.Path() + "/APRIL_432.EDI");
    // Consent is given, so the directory with the name of the file is met as a failed write and
    // not reported as an existing file.
    const ExportOutcome blocked = WriteEdiFiles(s.Disk, log, true);
    EXPECT_EQ(blocked.Status, ExportOutcome::Result::Failed);
    EXPECT_EQ(blocked.Written, std::vector<std::string>{"APRIL_144.EDI"});
    EXPECT_EQ(blocked.FailedFile, "APRIL_432.EDI");
    EXPECT_EQ(blocked.Reason, "Is a directory");
    // The third file is never tried: the export stops at the first failure and keeps what was
    // written before it.
    EXPECT_FALSE(s.FileExists("APRIL_1296.EDI"));

    EXPECT_EQ(s.ReadFile("APRIL.144"), band144);
    EXPECT_EQ(s.ReadFile("APRIL.QSX"), extras);
}

TEST(SevenBitText, LettersAreSpelledOutAndEverythingElseAbove126IsLeftOut) {
    // The second letter of a spelled-out capital follows its neighbours. Alone or before a small
    // letter it is small, as in Ue and Ueber; beside a capital it is a capital, as in MUE and
    // UEBER.
    const std::pair<std::string, std::string> cases[] = {
        {"3.4\xE1", "3.4ss"},
        {"\x84\x94\x81 \x8E \x99 \x9A", "aeoeue Ae Oe Ue"},
        // In a word of capitals, as the station setup and the dialogs type them.
        {"J\x9ARGEN M\x9ALLER, STRA\xE1"
         "E, \x8FRHUS",
         "JUERGEN MUELLER, STRASSE, AARHUS"},
        {"\x8Erger Stra\xE1"
         "e M\x9A \x9A"
         "ber \x9A"
         "BER",
         "Aerger Strasse MUE Ueber UEBER"},
        {"\x86\x8F\x91\x92", "aaAaaeAe"},
        {"\x82\x8A\x85\xA0\x87\x80\xA4\xA5", "eeaacCnN"},
        {"a\xC9\xCD\xBB\xB0\xFE\x9C\xE0\xE3z", "az"},  // box drawing, block, pound, Greek
        {std::string("a\x01\x1B\x7F"
                     "b",
                     5),
         "ab"},  // control codes and DEL
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(SevenBitText(in), want);
    // Runs through all 256 byte values one at a time. A byte that is left out gives an empty
    // string and passes, and any character that does come out must be printable ASCII.
    for (int code = 0; code < 256; ++code)
        for (char c : SevenBitText(std::string(1, static_cast<char>(code))))
            EXPECT_TRUE(c >= 32 && c < 127) << code;
}

}  // namespace
}  // namespace teskalo
