/*
 * Derives the keyer's step counts from the speed and stores them, with one entry for the main loop
 * and one for code already inside the tick.
 */
#include "keyer/cw_timing.h"

#include <cmath>

namespace teskalo {

namespace {
constexpr int kDefaultSpeed = 32;
constexpr int kMaxSpeed = 255;
}  // namespace

CwTiming TimingForSpeed(int s, uint16_t dashNumerator, double gapFactor) {
    if (s <= 0) s = kDefaultSpeed;
    // At 255 the dot still lasts one tick, as 300 / 255 is 1.
    if (s > kMaxSpeed) s = kMaxSpeed;
    CwTiming t;
    t.DotTicks = static_cast<uint16_t>(300 / s);
    t.DashTicks = static_cast<uint16_t>(dashNumerator / s);
    // At speed 32 and factor 1.0 this is 6.25, rounded to 6.
    t.ElementGapTicks =
        static_cast<uint16_t>(std::lround(gapFactor * 200.0 / s));  // halves away from 0
    t.LetterGapTicks = t.DashTicks;
    return t;
}

void RecomputeTiming(Context& ctx, int speed) {
    {
        // Released before the keys are flushed.
        TickGuard guard(ctx.TickMutex);
        KeyerState& k = ctx.Keyer;
        k.Timing = TimingForSpeed(speed, k.DashNumerator, k.GapFactor);
    }
    ctx.Keys.FlushKeys();
}

void RecomputeTimingInTick(KeyerState& k, int speed) {
    k.Timing = TimingForSpeed(speed, k.DashNumerator, k.GapFactor);
}

}  // namespace teskalo
