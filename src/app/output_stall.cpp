#include "app/output_stall.h"

#include "app/keyer_display.h"
#include "keyer/send_queue.h"
#include "screen/bottom_line.h"
#include "screen/popup.h"

namespace teskalo {
namespace {

// True when the loop was on. With it off, the clock tick starts no new CQ
// call between the guard and the abort of the one going out.
bool StopCqLoop(Context& ctx) {
    {
        TickGuard guard(ctx.TickMutex);
        if (!ctx.Keyer.CqLoopEnabled) return false;
        ctx.Keyer.CqLoopEnabled = false;
    }
    AbortSending(ctx);
    return true;
}

// Drawn in whatever dialog or field the operator is in: its window and cursor stay.
void TellCqLoopStopped(Context& ctx) {
    const WindowState saved = SaveWindowState(ctx.Con);
    ShowCqLoopState(ctx, CqLoopState{});
    BottomLineMessage(ctx, "  CQ loop off: screen frozen 30 s");
    RestoreWindowState(ctx.Con, saved);
}

}  // namespace

void WatchOutputStall(Context& ctx, std::chrono::milliseconds stalledFor) {
    if (stalledFor >= kOutputStallLimit) {
        if (StopCqLoop(ctx)) ctx.Entry.CqStoppedByStall = true;
        return;
    }
    if (stalledFor.count() > 0 || !ctx.Entry.CqStoppedByStall) return;
    // A popup would put its saved cells back over the message.
    if (ctx.Popups.Depth() > 0) return;
    ctx.Entry.CqStoppedByStall = false;
    TellCqLoopStopped(ctx);
}

}  // namespace teskalo
