/*
 * Ties the keyer to the tick thread: a TickClient of plain functions gets a TickView through its
 * void pointer and passes it to KeyerTick. InstallTicks resets the tick state before the thread
 * starts, RemoveTicks stops the thread, and ResumeTicks starts it again without the reset, so
 * queue, timing and CQ loop go on where they were.
 */
#include "keyer/ticks.h"

#include "keyer/cw_timing.h"
#include "keyer/keyer_step.h"
#include "keyer/voice_keyer.h"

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
    k.Voice.Phase = VoicePhase::Idle;
    k.Voice.CqCall = false;
    k.Voice.CqLoopSpoken = false;
    k.DashNumerator = 900;
    k.GapFactor = 1.0;
}

const TickView& ViewOf(void* arg) {
    return *static_cast<const TickView*>(arg);
}

void Tick(void* arg) {
    KeyerTick(ViewOf(arg));
}

// A voice message keeps the keyer busy even with an empty queue, because its lead and tail are
// counted in ticks.
bool Idle(void* arg) {
    const KeyerState& k = ViewOf(arg).Keyer;
    return k.CwSendQueue.Empty() && !VoiceBusy(k);
}

// Every eleventh tick is the clock's: the coming one is the (11 - TickDivider)-th.
uint64_t TicksToEvent(void* arg, int64_t nanosToNext) {
    const TickView& tick = ViewOf(arg);
    // With TickDivider at 3, eight more ticks bring it to 11, so the eighth is the clock's; if the
    // third clock tick has the event, the result is 8 + 11 * 2 = 30.
    const uint64_t first = 11u - tick.Keyer.TickDivider;
    const double between = 11 * kTickNanos;
    const auto toFirst = static_cast<int64_t>(static_cast<double>(nanosToNext) +
                                              static_cast<double>(first - 1) * kTickNanos);
    return first + 11u * (ClockTicksToEvent(tick, toFirst, between) - 1u);
}

// Built once, for the thread's whole life and any restart of it.
TickView& ThreadView(Context& ctx) {
    // Filled only when empty, so the pointer kept in TickClient::Arg stays valid across restarts.
    if (!ctx.TickThreadView) ctx.TickThreadView.emplace(TickViewOf(ctx));
    return *ctx.TickThreadView;
}

}  // namespace

TickClient KeyerTickClient(TickView& tick) {
    TickClient client;
    client.Tick = Tick;
    client.Idle = Idle;
    client.TicksToEvent = TicksToEvent;
    client.Arg = &tick;
    return client;
}

void InstallTicks(Context& ctx) {
    if (ctx.Ticks.Running()) return;
    {
        TickGuard guard(ctx.TickMutex);
        ResetTickState(ctx.Keyer);
    }
    RecomputeTiming(ctx, ctx.Station.CwSpeed);  // a speed of 0 is taken as 32
    TickView& tick = ThreadView(ctx);
    ctx.Ticks.Start(tick.TickMutex, KeyerTickClient(tick));
}

void ResumeTicks(Context& ctx) {
    if (ctx.Ticks.Running()) return;
    TickView& tick = ThreadView(ctx);
    ctx.Ticks.Start(tick.TickMutex, KeyerTickClient(tick));
}

void RemoveTicks(Context& ctx) {
    ctx.Ticks.Stop();
}

}  // namespace teskalo
