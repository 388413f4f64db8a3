/*
 * Connects the keyer to the tick thread: callbacks that get the Context back from an untyped
 * pointer, and the start and stop of the thread. InstallTicks resets the state, computes the
 * timing and only then starts the ticks. The Context must outlive the running thread, which holds
 * its address.
 */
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

void Tick(void* context) {
    KeyerTick(*static_cast<Context*>(context));
}

bool Idle(void* context) {
    return static_cast<Context*>(context)->Keyer.CwSendQueue.Empty();
}

// Every eleventh tick is the clock's: the coming one is the (11 - TickDivider)-th.
uint64_t TicksToEvent(void* context, int64_t nanosToNext) {
    Context& ctx = *static_cast<Context*>(context);
    // With TickDivider 4 the next clock tick is the 7th from now; if the third clock tick brings
    // the event, the result is 7 + 11 * 2 = 29.
    const uint64_t first = 11u - ctx.Keyer.TickDivider;
    const double between = 11 * kTickNanos;
    const auto toFirst = static_cast<int64_t>(static_cast<double>(nanosToNext) +
                                              static_cast<double>(first - 1) * kTickNanos);
    return first + 11u * (ClockTicksToEvent(ctx, toFirst, between) - 1u);
}

}  // namespace

TickClient KeyerTickClient(Context& ctx) {
    TickClient client;
    client.Tick = Tick;
    client.Idle = Idle;
    client.TicksToEvent = TicksToEvent;
    client.Arg = &ctx;
    return client;
}

void InstallTicks(Context& ctx) {
    // A second call must not reset a keyer that is already running.
    if (ctx.Ticks.Running()) return;
    {
        TickGuard guard(ctx.TickMutex);
        ResetTickState(ctx.Keyer);
    }
    // After the reset, because the timing depends on DashNumerator and GapFactor, and outside the
    // block above, because RecomputeTiming takes the guard itself.
    RecomputeTiming(ctx, ctx.Station.CwSpeed);  // a speed of 0 is taken as 32
    ctx.Ticks.Start(ctx.TickMutex, KeyerTickClient(ctx));
}

void RemoveTicks(Context& ctx) {
    ctx.Ticks.Stop();
}

}  // namespace teskalo
