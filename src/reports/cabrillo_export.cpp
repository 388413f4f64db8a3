/*
 * Turns a recounted contest log into one text with the contacts of all bands and passes it to the
 * shared entry-file writer. CabrilloText calls BandEntries, flattens the result into a
 * time-ordered list, then joins header, contact lines and the end tag. The list holds pointers
 * into the band entries, so those must stay alive and unchanged until the last line is built.
 * Nothing here touches the disk before WriteEntryFiles runs.
 */
#include "reports/cabrillo_export.h"

#include <algorithm>
#include <array>
#include <set>

#include "model/band_table.h"
#include "model/text_services.h"
#include "reports/adif_export.h"
#include "reports/operator_calls.h"
#include "reports/report_format.h"
#include "reports/seven_bit_text.h"

namespace teskalo {

namespace {

// The band in the QSO lines and in CATEGORY-BAND, by band table row.
constexpr std::array<const char*, kBandCount> kQsoBands{"50",   "144",  "432", "1.2G", "2.3G",
                                                        "3.4G", "5.7G", "10G", "24G",  "47G"};
// Both tables are read at band minus 1 and must keep the same row order; they differ in the first
// two rows, where the header names a wavelength and the contact line a frequency.
constexpr std::array<const char*, kBandCount> kCategoryBands{"6M",   "2M",   "432", "1.2G", "2.3G",
                                                             "3.4G", "5.7G", "10G", "24G",  "47G"};
constexpr int kQrpWatts = 10;
constexpr int kLowWatts = 100;
constexpr char kNoNumber[] = "000";
constexpr char kNoLocator[] = "------";

// Borrows its contact from a BandEntry; growing or destroying that entry's Contacts leaves the
// pointer dangling.
struct QsoLine {
    int Band;
    const EntryContact* Contact;
};

// A header line; a tag with nothing to say is left out, never written empty.
std::string Tag(const std::string& tag, const std::string& value) {
    // The blank test looks at the converted text, so a value that is left with nothing but blanks
    // drops its tag too.
    const std::string ascii = SevenBitText(value);
    if (ascii.find_first_not_of(' ') == std::string::npos) return "";
    return tag + ": " + ascii + "\r\n";
}

// PH for SSB and AM (and a mode the table does not know), CW, FM.
std::string CabrilloMode(const QsoRecord& r) {
    switch (ModeIndex(r.Mode.Str())) {
        case 2:
            return "CW";
        case 4:
            return "FM";
        default:
            return "PH";
    }
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The words are searched anywhere in the section and in either case; MULTI is tested first, so a
// section naming both words gives MULTI-OP.
std::string OperatorCategory(const std::string& section) {
    const std::string s = Upper(section);
    if (s.find("MULTI") != std::string::npos) return "MULTI-OP";
    if (s.find("CHECK") != std::string::npos) return "CHECKLOG";
    return "SINGLE-OP";
}

// Collects the distinct mode tokens, at most three. An empty list has no single mode either and
// gives MIXED.
std::string ModeCategory(const std::vector<QsoLine>& qsos) {
    std::set<std::string> modes;
    for (const QsoLine& q : qsos) modes.insert(CabrilloMode(q.Contact->Record));
    if (modes.size() != 1) return "MIXED";
    return *modes.begin() == "PH" ? "SSB" : *modes.begin();
}

// Blanks are dropped first, so "1 00" counts as 100. Text with any other non-digit, such as
// "100W", gives an empty string, and Tag then leaves the line out.
std::string PowerCategory(const std::string& power) {
    const std::string watts = RemoveChar(power, ' ');
    if (watts.empty() ||
        !std::all_of(watts.begin(), watts.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    // Both limits are inclusive: 10 is QRP, 11 and 100 are LOW, 101 is HIGH.
    const int w = std::stoi(watts);
    return w <= kQrpWatts ? "QRP" : w <= kLowWatts ? "LOW" : "HIGH";
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

std::string HeaderLines(const ContestLog& log, const std::vector<BandEntry>& bands,
                        const std::vector<QsoLine>& qsos) {
    const StationParams& s = log.Station;
    const OperatorWords ops = SplitOperatorText(s.OperatorText);
    long score = 0;
    for (const BandEntry& b : bands) score += b.Score();
    // Band numbers start at 1 and the table at 0: a log on band 3 alone reads element 2, "432".
    const std::string band = bands.size() == 1 ? kCategoryBands[bands.front().Band - 1] : "ALL";
    return Tag("START-OF-LOG", "3.0") + Tag("CONTEST", log.Details.ContestName) +
           Tag("CALLSIGN", s.OwnCall) +
           Tag("CATEGORY-OPERATOR", OperatorCategory(log.Details.Section)) +
           Tag("CATEGORY-BAND", band) + Tag("CATEGORY-MODE", ModeCategory(qsos)) +
           Tag("CATEGORY-POWER", PowerCategory(log.Details.Power)) +
           Tag("CATEGORY-STATION", s.PortableAddress.empty() ? "FIXED" : "PORTABLE") +
           Tag("CATEGORY-TRANSMITTER", "ONE") + Tag("GRID-LOCATOR", s.OwnLocator.substr(0, 6)) +
           Tag("CLAIMED-SCORE", std::to_string(score)) + Tag("CLUB", log.Details.Club) +
           Tag("OPERATORS", ops.Calls.empty() ? s.OwnCall : Joined(ops.Calls)) +
           Tag("NAME", ops.Name) + Tag("ADDRESS", s.HomeAddress) +
           Tag("CREATED-BY", std::string("TESKALO LOG ") + kVersion);
}

// A word of the QSO line: ASCII, no blanks, the placeholder when nothing is left.
std::string Word(const std::string& text, const char* placeholder) {
    // Blanks separate the fields of a contact line, so one left inside a value would shift every
    // field after it.
    const std::string word = RemoveChar(SevenBitText(text), ' ');
    return word.empty() ? placeholder : word;
}

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// yyyy-mm-dd from DDMMYY, the century as the ADIF export takes it.
std::string CabrilloDate(const std::string& ddmmyy) {
    // Cuts the YYYYMMDD text at 4 and 6: 20240706 becomes 2024-07-06. substr throws when its start
    // lies past the end, so at least six characters are required.
    const std::string d = AdifDate(ddmmyy);
    return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
}

// Serves both halves of a contact line, so the sent and received fields get the same widths and
// placeholders.
std::string Exchange(const std::string& call, const std::string& rst, const std::string& nr,
                     const std::string& loc) {
    return PadRight(Word(call, "-"), 13) + " " + PadRight(Word(rst, "-"), 3) + " " +
           PadRight(Word(nr, kNoNumber), 4) + " " + Word(loc, kNoLocator);
}

std::string QsoLineText(const StationParams& s, const QsoLine& q) {
    const EntryContact& c = *q.Contact;
    const QsoRecord& r = c.Record;
    return "QSO: " + RightAligned(kQsoBands[q.Band - 1], 5) + " " + CabrilloMode(r) + " " +
           CabrilloDate(r.Date.Str()) + " " + Word(r.Time.Str(), "-") + " " +
           Exchange(s.OwnCall, r.RstSent.Str(), c.SentNumber, s.OwnLocator.substr(0, 6)) + " " +
           Exchange(r.Call.Str(), r.RstRcvd.Str(), c.RcvdNumber, c.Locator) + "\r\n";
}

// Every contact of every band, in time order; contacts of the same minute keep
// the order of the band files.
std::vector<QsoLine> QsosInTimeOrder(const std::vector<BandEntry>& bands) {
    std::vector<QsoLine> qsos;
    // The inner loop must take each contact by reference: the address of a loop copy would dangle
    // after the iteration.
    for (const BandEntry& b : bands)
        for (const EntryContact& c : b.Contacts) qsos.push_back({b.Band, &c});
    // Year first makes plain text comparison chronological: 20231231 sorts before 20240101, while
    // the logged forms 311223 and 010124 would sort the other way round.
    auto when = [](const QsoLine& q) {
        return AdifDate(q.Contact->Record.Date.Str()) + q.Contact->Record.Time.Str();
    };
    auto fileOrder = [](const QsoLine& q) { return q.Contact->Key; };
    // std::sort does not keep the order of equal elements, so the Key, made of file group and
    // position, decides between contacts of the same minute.
    std::sort(qsos.begin(), qsos.end(), [&](const QsoLine& a, const QsoLine& b) {
        const std::string wa = when(a), wb = when(b);
        return wa != wb ? wa < wb : fileOrder(a) < fileOrder(b);
    });
    return qsos;
}

}  // namespace

std::string CabrilloFileName(const std::string& logName) {
    return logName + ".CBR";
}

std::string CabrilloText(const ContestLog& log) {
    const std::vector<BandEntry> bands = BandEntries(log);
    const std::vector<QsoLine> qsos = QsosInTimeOrder(bands);
    std::string text = HeaderLines(log, bands, qsos);
    for (const QsoLine& q : qsos) text += QsoLineText(log.Station, q);
    return text + "END-OF-LOG:\r\n";
}

ExportOutcome WriteCabrillo(const Files& files, const ContestLog& log, bool replace) {
    std::vector<EntryFile> entry;
    // Without contacts the list stays empty, and WriteEntryFiles answers NoContacts before it
    // looks at the disk.
    if (!BandEntries(log).empty())
        entry.push_back({CabrilloFileName(log.LogName), CabrilloText(log)});
    return WriteEntryFiles(files, entry, replace);
}

}  // namespace teskalo
