/*
 * Takes the report and the print log through a dialog, a question about an existing file, the
 * write and then a message; a refusal at either step ends the command before the write. The ASCII
 * and ADIF commands hand the work straight to their exporters.
 */
#include "reports/report_commands.h"

#include "model/band_table.h"
#include "reports/adif_export.h"
#include "reports/ascii_export.h"
#include "reports/contest_report.h"
#include "reports/print_log.h"
#include "reports/replace_question.h"
#include "reports/screen_and_file.h"
#include "screen/message_line.h"

namespace teskalo {

namespace {
std::string PrintExt(const Context& ctx) {
    return BandTable(ctx.Log.CurrentBand).PrintExt;
}
}  // namespace

// Esc in a dialog and N to the question write nothing.
void ReportCommand(Context& ctx) {
    if (!ReportDialog(ctx)) return;
    // NextQso is 1 in an empty log. The test comes after the dialog, so accepted details are kept
    // even then, and before the question about replacing.
    if (ctx.Log.NextQso <= 1) {
        MessageLine(ctx, std::string(" ").append(PrintExt(ctx)) + " log is empty - nothing to do!");
        return;
    }
    if (!MayWriteOver(ctx, ReportFileName(ctx))) return;
    WriteContestReport(ctx);
    MessageLine(
        ctx, std::string(" ").append(PrintExt(ctx)) + " report created -> " + ReportFileName(ctx));
    TellOnlyScreenReported(ctx);
}

void PrintLogCommand(Context& ctx) {
    if (!PrintDialog(ctx) || !MayWriteOver(ctx, PrintLogFileName(ctx))) return;
    WritePrintLog(ctx);
    MessageLine(ctx, "Contest log OK -> " + PrintLogFileName(ctx));
    TellOnlyScreenReported(ctx);
}

void AsciiCommand(Context& ctx) {
    ExportAscii(ctx);
}

void AdifCommand(Context& ctx) {
    ExportAdif(ctx, ctx.Extras);
    MessageLine(ctx, "Conversion  OK -> " + ctx.Log.LogName + ".ADI");
    TellWholeFileExported(ctx);
}

}  // namespace teskalo
