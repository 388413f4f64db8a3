/*
 * Shows a line at the bottom of the screen when the band's file has more records than the log's
 * capacity, worded for a full export or for a report of the shown contacts.
 */
#include "reports/screen_and_file.h"

#include <string>

#include "screen/bottom_line.h"

namespace teskalo {

namespace {
constexpr int kLastColumn = 60;

bool FileHoldsMore(const Logbook& log) {
    // Equal counts mean that everything is shown, so a log filled exactly to capacity gives no
    // message.
    return log.RecordsInFile > log.LogCapacity;
}
}  // namespace

void TellWholeFileExported(Context& ctx) {
    const Logbook& log = ctx.Log;
    if (!FileHoldsMore(log)) return;
    BottomLineMessage(ctx,
                      "  All " + std::to_string(log.RecordsInFile) +
                          " QSOs of the file exported, " + std::to_string(log.LogCapacity) +
                          " shown",
                      kLastColumn);
}

void TellOnlyScreenReported(Context& ctx) {
    const Logbook& log = ctx.Log;
    if (!FileHoldsMore(log)) return;
    BottomLineMessage(ctx,
                      "  Only the " + std::to_string(log.LogCapacity) + " QSOs shown, of " +
                          std::to_string(log.RecordsInFile) + " in the file",
                      kLastColumn);
}

}  // namespace teskalo
