/*
 * Builds ADIF text from the band logs and writes it to one file. ExportAdif collects the records
 * of the bands in memory, passing each through AdifRecordLines with its number and frequency from
 * the extras. Most values go through AdifField, which converts them to ASCII before measuring
 * them. The header is made only when the file does not exist yet.
 */
#include "reports/adif_export.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "model/band_table.h"
#include "model/version.h"
#include "reports/report_format.h"
#include "reports/seven_bit_text.h"
#include "screen/clock_text.h"

namespace teskalo {

namespace {
constexpr int kCenturyTurnYear = 90;

// The ADIF band enumeration by band table row.
constexpr std::array<const char*, kBandCount> kAdifBands{"6m",  "2m",  "70cm", "23cm",   "13cm",
                                                         "9cm", "6cm", "3cm",  "1.25cm", "6mm"};

constexpr char kAdifVersion[] = "3.1.4";
constexpr char kProgramId[] = "TESKALO";

// YYYYMMDD HHMMSS of the program's clock (UTC).
std::string AdifTimestamp(ProgramClock& clock) {
    // Date and time come from one reading, so a stamp taken at midnight cannot mix two days.
    const ProgramClock::Reading now = clock.Read();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d %02d%02d%02d", now.Date.Year, now.Date.Month,
                  now.Date.Day, now.Second / 3600, now.Second / 60 % 60, now.Second % 60);
    return text;
}

// The free text before the header's fields: a "<" in it (an own call typed
// so) would start a field for the reader.
std::string HeaderText(const std::string& text) {
    std::string out;
    for (char c : AdifText(text))
        if (c != '<' && c != '>') out.push_back(c);
    return out;
}
}  // namespace

std::string AdifText(const std::string& text) {
    return SevenBitText(text);
}

std::string AdifBand(std::string_view bandLabel) {
    // BandOfLabel counts bands from 1, the array from 0, so the order of kAdifBands must follow
    // the band table.
    return kAdifBands[static_cast<size_t>(BandOfLabel(bandLabel) - 1)];
}

std::string AdifDate(const std::string& ddmmyy) {
    // Padding lets the fixed positions be cut from a short date; a blank year reads as 0 and gets
    // century 20. For example, 050791 becomes 19910705.
    const std::string date = PadRight(ddmmyy, 6);
    const int yy = std::atoi(date.substr(4, 2).c_str());
    const std::string century = yy > kCenturyTurnYear ? "19" : "20";
    return century + date.substr(4, 2).append(date.substr(2, 2)).append(date.substr(0, 2));
}

std::string AdifField(const std::string& name, const std::string& value) {
    // The length must count the converted text, since spelling out a character can change the
    // size. A band of 2m gives "<band:2>2m " with its closing space.
    const std::string ascii = AdifText(value);
    if (ascii.empty()) return "";
    return "<" + name + ":" + std::to_string(ascii.size()) + ">" + ascii + " ";
}

std::string AdifMegahertz(int64_t hz) {
    constexpr int64_t kHzPerMHz = 1000000;
    // Adding a million and cutting off the leading 1 keeps the zeros in front: 144050000 Hz leaves
    // 50000, then 1050000, then 050000, which is trimmed to 05 for 144.05. One digit stays, so
    // 144000000 gives 144.0.
    std::string fraction = std::to_string(kHzPerMHz + hz % kHzPerMHz).substr(1);
    while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
    return std::to_string(hz / kHzPerMHz) + "." + fraction;
}

std::string AdifRecordLines(const QsoRecord& r, std::string_view rcvdNumber, int64_t frequencyHz) {
    // Written by hand because AdifField has no place for the type mark d.
    const std::string date = "<qso_date:8:d>" + AdifDate(r.Date.Str()) + " ";
    const std::string freq = frequencyHz > 0 ? AdifMegahertz(frequencyHz)
                                             : BandTable(BandOfLabel(r.Band.View())).FreqText;
    // Blanks are removed from the call, mode and reports before AdifField measures them, so a
    // value of blanks alone leaves its field out.
    return AdifField("call", RemoveChar(r.Call.Str(), ' ')) + " " + date + " " +
           AdifField("time_on", r.Time.Str()) + "\r\n" + AdifField("freq", freq) +
           AdifField("band", AdifBand(r.Band.View())) +
           AdifField("mode", RemoveChar(r.Mode.Str(), ' ')) + " " +
           AdifField("rst_sent", RemoveChar(r.RstSent.Str(), ' ')) +
           AdifField("stx", SerialDigits(r.Number.View())) + "\r\n" +
           AdifField("rst_rcvd", RemoveChar(r.RstRcvd.Str(), ' ')) +
           AdifField("srx", SerialDigits(rcvdNumber)) + AdifField("gridsquare", r.Loc.Str()) +
           " <eor>\r\n\r\n";
}

std::string AdifHeaderLine(Context& ctx) {
    return HeaderText(std::string("Export from TESKALO ver ") + kVersion + " *** " +
                      ctx.Station.OwnCall + " *** " + RtcDateText(ctx.Clock)) +
           "\r\n" + AdifField("ADIF_VER", kAdifVersion) + AdifField("PROGRAMID", kProgramId) +
           AdifField("PROGRAMVERSION", kVersion) +
           AdifField("CREATED_TIMESTAMP", AdifTimestamp(ctx.Clock)) + "<eoh>\r\n";
}

void ExportAdif(Context& ctx, const ContactExtras& extras) {
    const std::string name = ctx.Log.LogName + ".ADI";
    // Every band read first, then one write: a failure leaves no partial
    // record for the next export to append after.
    std::string lines;
    for (int group : kExportBandFiles) {
        const std::vector<QsoRecord> records = ReadBandLogRecords(ctx, group);
        for (size_t i = 0; i < records.size(); ++i) {
            // Contact keys number the records of a band from 1 in the order they were read, so
            // skipping or sorting records here would attach the wrong extras.
            const ContactKey key{group, static_cast<int>(i) + 1};
            lines += AdifRecordLines(records[i], extras.RcvdNumber(key), extras.FrequencyHz(key));
        }
    }
    // A new file is written even without contacts and then holds just the header. An existing file
    // gets the records without a second header, and is not touched when there are none.
    if (!ctx.Disk.Exists(name))
        ctx.Disk.WriteWhole(name, AdifHeaderLine(ctx) + lines);
    else if (!lines.empty())
        ctx.Disk.Append(name, lines);
}

void ExportAdif(Context& ctx) {
    ExportAdif(ctx, ContactExtras{});
}

}  // namespace teskalo
