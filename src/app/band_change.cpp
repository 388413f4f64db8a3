/*
 * Applies a band or mode change to the log, then redraws what depends on it. Statistics and voice
 * mode are brought up to date first; the log window and capacity message follow only when the band
 * brought another file.
 */
#include "app/band_change.h"

#include "app/statistics_panel.h"
#include "app/voice_keys.h"
#include "database/band_log.h"
#include "screen/bottom_line.h"
#include "screen/log_window.h"

namespace teskalo {

void ChooseBand(Context& ctx, int band) {
    const BandSelected selected = SelectBand(ctx, band);
    DrawStatistics(ctx);
    NoteVoiceMode(ctx);  // the band's log may bring another mode
    if (selected == BandSelected::SameFile) return;
    SelectLogWindow(ctx);
    ctx.Con.ClrScr();
    DrawLogWindow(ctx);
    ReportLogCapacity(ctx);
}

void StepMode(Context& ctx, int direction) {
    if (ChangeMode(ctx, direction)) DrawStatistics(ctx);
    // Runs even when ChangeMode reports no change.
    NoteVoiceMode(ctx);
}

void ChooseMode(Context& ctx, int mode) {
    if (SelectMode(ctx, mode)) DrawStatistics(ctx);
    NoteVoiceMode(ctx);
}

void ReportLogCapacity(Context& ctx) {
    const std::string text = LogCapacityText(ctx);
    if (!text.empty()) BottomLineMessage(ctx, text);
}

}  // namespace teskalo
