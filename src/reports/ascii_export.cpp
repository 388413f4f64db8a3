#include "reports/ascii_export.h"

#include "model/band_table.h"
#include "reports/report_format.h"
#include "reports/screen_and_file.h"
#include "screen/message_line.h"

namespace teskalo {

namespace {

// DDMMYY as DD.MM.YY; a short date gives short pieces.
std::string DottedDate(const std::string& date) {
    const auto piece = [&date](size_t from) {
        return from < date.size() ? date.substr(from, 2) : "";
    };
    return piece(0) + "." + piece(2) + "." + piece(4);
}

// "59 " stands as " 59" so that the digits end in the column of the third.
std::string Report(const std::string& rst) {
    if (rst.size() >= 3 && rst[2] == ' ') return std::string(" ").append(rst, 0, 2);
    return rst;
}

std::string FileName(const Context& ctx) {
    return ctx.Log.LogName + ".LXT";
}

bool MayWrite(Context& ctx) {
    if (!ctx.Disk.Exists(FileName(ctx))) return true;
    const int key = MessageBox(
        ctx, "  File " + UpperAscii(FileName(ctx)) + " exist! Overwrite? Y/N", "WARNING");
    if (key == 'Y' || key == 'y') return true;
    ctx.Keys.FlushKeys();
    return false;
}

}  // namespace

std::string AsciiLine(const QsoRecord& r) {
    const std::string mode = r.Mode.Empty() ? " " : r.Mode.Str().substr(0, 1);
    const std::string freq = std::string(BandTable(BandOfLabel(r.Band.View())).FreqText) + "00";
    return PadRight(DottedDate(r.Date.Str()) + " " + r.Time.Str() + " " + freq + " " +
                        PadRight(r.Call.Str(), 10) + "  " + mode + " " + Report(r.RstSent.Str()) +
                        " " + Report(r.RstRcvd.Str()) + std::string(28, ' ') + r.Loc.Str(),
                    kAsciiLineLength);
}

void ExportAscii(Context& ctx) {
    if (!MayWrite(ctx)) return;
    const std::string name = FileName(ctx);
    // Every band read first, then one rewrite: a failure leaves the old file.
    std::string lines;
    for (int band : kExportBandFiles)
        for (const QsoRecord& r : ReadBandLogRecords(ctx, band)) lines += AsciiLine(r) + "\r\n";
    ctx.Disk.WriteWhole(name, lines);
    MessageLine(ctx, "Conversion ready -> " + name + " !");
    TellWholeFileExported(ctx);
}

}  // namespace teskalo
