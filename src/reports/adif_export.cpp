/*
 * Builds ADIF text from the band log records and appends it to the export file. ExportAdif goes
 * band by band, turning each record into lines through AdifRecordLines, which passes nearly every
 * value through AdifField and so through the ASCII conversion. The header is written only when the
 * file does not exist yet, and records are added at the end.
 */
#include "reports/adif_export.h"

#include <cstdlib>

#include "model/band_table.h"
#include "reports/report_format.h"
#include "screen/clock_text.h"

namespace teskalo {

namespace {
constexpr int kCenturyTurnYear = 90;
constexpr unsigned char kSharpS = 225;  // CP437
}  // namespace

std::string AdifText(const std::string& text) {
    std::string ascii;
    for (char c : text) {
        // Plain char may be signed, and then codes above 127 would be negative and never equal
        // kSharpS.
        const auto u = static_cast<unsigned char>(c);
        if (u >= ' ' && u <= '~')
            ascii.push_back(c);
        else if (u == kSharpS)
            ascii += "ss";
    }
    return ascii;
}

std::string AdifDate(const std::string& ddmmyy) {
    // Padding a short date keeps the substr positions below in range. "070624" gives "20240607".
    const std::string date = PadRight(ddmmyy, 6);
    const int yy = std::atoi(date.substr(4, 2).c_str());
    const std::string century = yy > kCenturyTurnYear ? "19" : "20";
    return century + date.substr(4, 2).append(date.substr(2, 2)).append(date.substr(0, 2));
}

std::string AdifField(const std::string& name, const std::string& value) {
    // Converted before the length is taken, because a sharp s becomes two characters and the
    // length must count what is written.
    const std::string ascii = AdifText(value);
    if (ascii.empty()) return "";
    return "<" + name + ":" + std::to_string(ascii.size()) + ">" + ascii + " ";
}

std::string AdifMegahertz(int64_t hz) {
    constexpr int64_t kHzPerMHz = 1000000;
    // The added million keeps leading zeros: for 144025000 Hz, 1025000 without its first digit is
    // "025000", trimmed to "025", so the result is "144.025". One digit always stays, so 144000000
    // gives "144.0".
    std::string fraction = std::to_string(kHzPerMHz + hz % kHzPerMHz).substr(1);
    while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
    return std::to_string(hz / kHzPerMHz) + "." + fraction;
}

std::string AdifRecordLines(const QsoRecord& r, std::string_view rcvdNumber, int64_t frequencyHz) {
    const std::string date = "<qso_date:8:d>" + AdifDate(r.Date.Str()) + " ";
    const std::string freq = frequencyHz > 0 ? AdifMegahertz(frequencyHz)
                                             : BandTable(BandOfLabel(r.Band.View())).FreqText;
    const std::string srx = SerialDigits(rcvdNumber);
    const std::string stx = SerialDigits(r.Number.View());
    // Both numbers or neither: a contact with digits on one side only is written without stx and
    // srx.
    const bool numbers = !srx.empty() && !stx.empty();
    return AdifField("call", RemoveChar(r.Call.Str(), ' ')) + " " + date + " " +
           AdifField("time_on", r.Time.Str()) + "\r\n" + AdifField("freq", freq) +
           AdifField("mode", RemoveChar(r.Mode.Str(), ' ')) + " " +
           AdifField("rst_sent", RemoveChar(r.RstSent.Str(), ' ')) +
           (numbers ? AdifField("stx", stx) : "") + "\r\n" +
           AdifField("rst_rcvd", RemoveChar(r.RstRcvd.Str(), ' ')) +
           (numbers ? AdifField("srx", srx) : "") + AdifField("gridsquare", r.Loc.Str()) +
           " <eor>\r\n\r\n";
}

std::string AdifHeaderLine(Context& ctx) {
    return AdifText(std::string("Export from TESKALO ver ") + kVersion + " *** " +
                    ctx.Station.OwnCall + " *** " + RtcDateText(ctx.Clock)) +
           " <eoh>\r\n";
}

void ExportAdif(Context& ctx, const ContactExtras& extras) {
    const std::string name = ctx.Log.LogName + ".ADI";
    if (!ctx.Disk.Exists(name)) ctx.Disk.WriteWhole(name, AdifHeaderLine(ctx));
    for (int group : kExportBandFiles) {
        std::string lines;
        const std::vector<QsoRecord> records = ReadBandLogRecords(ctx, group);
        for (size_t i = 0; i < records.size(); ++i) {
            // Contact numbers in the key count from 1 within their band file, so the first record,
            // index 0, has number 1. The extras are looked up by this key.
            const ContactKey key{group, static_cast<int>(i) + 1};
            lines += AdifRecordLines(records[i], extras.RcvdNumber(key), extras.FrequencyHz(key));
        }
        if (!lines.empty()) ctx.Disk.Append(name, lines);
    }
}

void ExportAdif(Context& ctx) {
    ExportAdif(ctx, ContactExtras{});
}

}  // namespace teskalo
