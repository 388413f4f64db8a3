#pragma once
// The step counts of dot, dash and gaps from a speed, DashNumerator and GapFactor.

#include <cstdint>

#include "model/context.h"

namespace teskalo {

// The four counts for speed `s` (0 is taken as 32, so nothing divides by 0).
CwTiming TimingForSpeed(int s, uint16_t dashNumerator, double gapFactor);
// From the main loop: the timing written under the tick guard, then the
// type-ahead discarded.
void RecomputeTiming(Context& ctx, int speed);
// From inside the tick (the guard already held), for the "+" and "-" marks of a
// message. The type-ahead is kept: the operator types the next call and the
// reports while the exchange goes out, and discarding them there would lose
// or garble what was typed.
void RecomputeTimingInTick(KeyerState& k, int speed);

}  // namespace teskalo
