#include "keyer/ticks.h"

#include "keyer/cw_timing.h"
#include "keyer/keyer_step.h"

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
}

void ResumeTicks(Context& ctx) {
    if (!ctx.Ticks.Running()) ctx.Ticks.Start(GuardedKeyerTick, &ctx);
}

void RemoveTicks(Context& ctx) {
    ctx.Ticks.Stop();
}

}  // namespace teskalo
