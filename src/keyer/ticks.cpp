#include "keyer/ticks.h"

#include <cstdlib>

#include "keyer/cw_timing.h"
#include "keyer/keyer_step.h"
#include "keyer/send_queue.h"

namespace teskalo {
namespace {

void ResetTickState(KeyerState& k) {
    k.ElementIndex = 0;
    k.ElementCounter = 0;
    k.TickDivider = 0;
    k.ClockDisplayDivider = 0;
    k.CqTimer = 0;
    k.CqDelay = 0;
    k.CqLoopEnabled = false;
    k.CqLoopPaused = false;
    k.ActiveTimeCounting = true;
    k.SidetoneOn = true;
    k.SidetoneHz = 500;
    k.DashNumerator = 900;
    k.GapFactor = 1.0;
}

// TEST ONLY: the end-to-end tests key text given in TESKALO_TEST_SEND through
// the real tick thread, sequencer and trace device, until the keyboard
// sending of the stored messages exists. Not an operator setting.
void AppendTestSendText(Context& ctx) {
    if (const char* text = std::getenv("TESKALO_TEST_SEND")) AppendToQueue(ctx, text);
}

}  // namespace

void GuardedKeyerTick(void* context) {
    Context& ctx = *static_cast<Context*>(context);
    TickGuard guard(ctx.TickMutex);
    KeyerTick(ctx);
}

void InstallTicks(Context& ctx) {
    if (ctx.Ticks.Running()) return;
    {
        TickGuard guard(ctx.TickMutex);
        ResetTickState(ctx.Keyer);
    }
    RecomputeTiming(ctx, ctx.Station.CwSpeed);  // a speed of 0 is taken as 32
    ctx.Ticks.Start(GuardedKeyerTick, &ctx);
    AppendTestSendText(ctx);
}

void RemoveTicks(Context& ctx) {
    ctx.Ticks.Stop();
}

}  // namespace teskalo
