/*
 * Turns a gathered contest log into one REG1TEST text per band entry and hands the texts to the
 * shared entry writer. Each text is built front to back: station lines, score lines, the remarks
 * heading, one record per contact and the end mark. Header values pass through Line, which
 * converts the whole value, while free text inside a record passes through RecordField, which also
 * drops the separator. All texts are finished in memory before WriteEntryFiles gets them.
 */
#include "reports/edi_export.h"

#include <array>
#include <cstdlib>

#include "model/band_table.h"
#include "model/text_services.h"
#include "reports/operator_calls.h"
#include "reports/report_format.h"
#include "reports/seven_bit_text.h"

namespace teskalo {

namespace {

// The PBand texts of the format, by band table row.
constexpr std::array<const char*, kBandCount> kEdiBandNames{
    "50 MHz",  "144 MHz", "432 MHz", "1,3 GHz", "2,3 GHz",
    "3,4 GHz", "5,7 GHz", "10 GHz",  "24 GHz",  "47 GHz"};

// Mode codes by ModeTable row (0 for a mode the table does not know): SSB 1, CW 2, AM 5, FM 6.
constexpr std::array<int, kModeCount + 1> kEdiModeCodes{0, 1, 2, 5, 6};

// A text inside a ";"-separated record: ASCII, without blanks or separators.
std::string RecordField(const std::string& text) {
    // The removal comes after the conversion, so it sees the final characters; a ";" left in a
    // call would shift the fields behind it.
    return RemoveChar(RemoveChar(SevenBitText(text), ' '), ';');
}

std::string Line(const std::string& key, const std::string& value) {
    // No separator is removed here, because TDate, CQSOs and other lines pass several parts as one
    // value.
    return key + "=" + SevenBitText(value) + "\r\n";
}

// A start at or past the end gives an empty text, so MOpe1 is blank with no call or one; with
// three calls, from = 1 joins the second and third.
std::string Joined(const std::vector<std::string>& words, size_t from) {
    std::string text;
    for (size_t i = from; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// Band numbers start at 1 and the name array at 0, hence Band - 1; a band outside 1 to kBandCount
// would index outside it. Keys without data are still written, with an empty value.
std::string StationLines(const ContestLog& log, const BandEntry& band) {
    const StationParams& s = log.Station;
    const ContestDetails& d = log.Details;
    const OperatorWords ops = SplitOperatorText(s.OperatorText);
    const std::string where = s.PortableAddress.empty() ? s.HomeAddress : s.PortableAddress;
    return Line("TName", d.ContestName) + Line("TDate", band.FirstDate + ";" + band.LastDate) +
           Line("PCall", s.OwnCall) + Line("PWWLo", s.OwnLocator.substr(0, 6)) + Line("PExch", "") +
           Line("PAdr1", where) + Line("PAdr2", "") + Line("PSect", d.Section) +
           Line("PBand", kEdiBandNames[band.Band - 1]) + Line("PClub", d.Club) +
           Line("RName", ops.Name) +
           Line("RCall", ops.Calls.empty() ? s.OwnCall : ops.Calls.front()) +
           Line("RAdr1", s.HomeAddress) + Line("RAdr2", "") + Line("RPoCo", "") +
           Line("RCity", "") + Line("RCoun", "") + Line("RPhon", "") + Line("RHBBS", "") +
           Line("MOpe1", Joined(ops.Calls, 1)) + Line("MOpe2", "") + Line("STXEq", d.TxRx) +
           Line("SPowe", d.Power) + Line("SRXEq", d.TxRx) + Line("SAnte", d.Antenna) +
           Line("SAntH", d.AntennaHeight);
}

// Odx is an optional index into this band's Contacts and must be tested before use; a band without
// one gets an empty CODXC value.
std::string BestDx(const BandEntry& band) {
    if (!band.Odx) return "";
    const EntryContact& c = band.Contacts[*band.Odx];
    return RecordField(c.Record.Call.Str()) + ";" + c.Locator + ";" + std::to_string(c.DistanceKm);
}

// The exchange and DXCC counts are written as zero, matching the NewExch and NewDXCC fields that
// RecordLine leaves empty.
std::string ScoreLines(const BandEntry& band) {
    const std::string bonusPerSquare = std::to_string(band.BonusPerSquare);
    return Line("CQSOs",
                std::to_string(band.ValidContacts) + ";" + std::to_string(band.Multiplier)) +
           Line("CQSOP", std::to_string(band.QsoPoints)) +
           Line("CWWLs", std::to_string(band.Squares) + ";" + bonusPerSquare + ";1") +
           Line("CWWLB", std::to_string(band.Bonus)) + Line("CExcs", "0;0;1") + Line("CExcB", "0") +
           Line("CDXCs", "0;0;1") + Line("CDXCB", "0") +
           Line("CToSc", std::to_string(band.Score())) + Line("CODXC", BestDx(band));
}

// DDMMYY as YYMMDD.
std::string EdiDate(const std::string& ddmmyy) {
    // Padding to six characters keeps substr from throwing on a short date. "230594" gives "94" +
    // "05" + "23", so "940523".
    const std::string d = PadRight(ddmmyy, 6);
    return d.substr(4, 2) + d.substr(2, 2) + d.substr(0, 2);
}

// Date;Time;Call;Mode;SentRST;SentNr;RcvdRST;RcvdNr;RcvdExch;RcvdWWL;Points;NewExch;NewWWL;NewDXCC;Dupe
std::string RecordLine(const EntryContact& c) {
    const QsoRecord& r = c.Record;
    const int mode = kEdiModeCodes[static_cast<size_t>(ModeIndex(r.Mode.Str()))];
    const std::vector<std::string> fields = {EdiDate(r.Date.Str()),
                                             RecordField(r.Time.Str()),
                                             RecordField(r.Call.Str()),
                                             std::to_string(mode),
                                             RecordField(r.RstSent.Str()),
                                             c.SentNumber,
                                             RecordField(r.RstRcvd.Str()),
                                             c.RcvdNumber,
                                             "",
                                             c.Locator,
                                             std::to_string(c.Points),
                                             "",
                                             c.NewSquare ? "N" : "",
                                             "",
                                             c.Dupe ? "D" : ""};
    std::string line;
    // The separator goes before each field but the first, so empty fields keep their place and
    // every record has 15 fields.
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + fields[i];
    return line + "\r\n";
}

}  // namespace

std::string EdiFileName(const std::string& logName, int band) {
    return logName + "_" + std::to_string(std::atoi(BandTable(band).FreqText)) + ".EDI";
}

std::string EdiText(const ContestLog& log, const BandEntry& band) {
    // The count in the QSORecords heading comes from the same Contacts the loop below writes,
    // duplicates included, so both must keep using that list.
    std::string text = "[REG1TEST;1]\r\n" + StationLines(log, band) + ScoreLines(band) +
                       "[Remarks]\r\n[QSORecords;" + std::to_string(band.Contacts.size()) + "]\r\n";
    for (const EntryContact& c : band.Contacts) text += RecordLine(c);
    return text + "[END; " + SevenBitText(std::string("TESKALO LOG ") + kVersion) + "]\r\n";
}

std::vector<EntryFile> EdiFiles(const ContestLog& log) {
    std::vector<EntryFile> files;
    for (const BandEntry& band : BandEntries(log))
        files.push_back({EdiFileName(log.LogName, band.Band), EdiText(log, band)});
    return files;
}

ExportOutcome WriteEdiFiles(const Files& files, const ContestLog& log, bool replace) {
    return WriteEntryFiles(files, EdiFiles(log), replace);
}

}  // namespace teskalo
