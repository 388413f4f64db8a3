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
        const auto u = static_cast<unsigned char>(c);
        if (u >= ' ' && u <= '~')
            ascii.push_back(c);
        else if (u == kSharpS)
            ascii += "ss";
    }
    return ascii;
}

std::string AdifDate(const std::string& ddmmyy) {
    const std::string date = PadRight(ddmmyy, 6);
    const int yy = std::atoi(date.substr(4, 2).c_str());
    const std::string century = yy > kCenturyTurnYear ? "19" : "20";
    return century + date.substr(4, 2).append(date.substr(2, 2)).append(date.substr(0, 2));
}

std::string AdifField(const std::string& name, const std::string& value) {
    const std::string ascii = AdifText(value);
    if (ascii.empty()) return "";
    return "<" + name + ":" + std::to_string(ascii.size()) + ">" + ascii + " ";
}

std::string AdifRecordLines(const QsoRecord& r) {
    const std::string date = "<qso_date:8:d>" + AdifDate(r.Date.Str()) + " ";
    const std::string freq = BandTable(BandOfLabel(r.Band.View())).FreqText;
    return AdifField("call", RemoveChar(r.Call.Str(), ' ')) + " " + date + " " +
           AdifField("time_on", r.Time.Str()) + "\r\n" + AdifField("freq", freq) +
           AdifField("mode", RemoveChar(r.Mode.Str(), ' ')) + " " +
           AdifField("rst_sent", RemoveChar(r.RstSent.Str(), ' ')) + "\r\n" +
           AdifField("rst_rcvd", RemoveChar(r.RstRcvd.Str(), ' ')) +
           AdifField("gridsquare", r.Loc.Str()) + " <eor>\r\n\r\n";
}

std::string AdifHeaderLine(Context& ctx) {
    return AdifText(std::string("Export from TESKALO ver ") + kVersion + " *** " +
                    ctx.Station.OwnCall + " *** " + RtcDateText(ctx.Clock)) +
           " <eoh>\r\n";
}

void ExportAdif(Context& ctx) {
    const std::string name = ctx.Log.LogName + ".ADI";
    if (!ctx.Disk.Exists(name)) ctx.Disk.WriteWhole(name, AdifHeaderLine(ctx));
    for (int band : kExportBandFiles) {
        std::string lines;
        for (const QsoRecord& r : ReadBandLogRecords(ctx, band)) lines += AdifRecordLines(r);
        if (!lines.empty()) ctx.Disk.Append(name, lines);
    }
}

}  // namespace teskalo
