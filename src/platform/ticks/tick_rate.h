#pragma once
// The tick arithmetic of the PC timer that the keyer and the clock are built on.

#include <cstdint>

namespace teskalo {

// The keyer tick: the timer's 1193182 Hz divided by 5957, about 200.3 Hz.
inline constexpr int64_t kTimerHz = 1193182;
inline constexpr int64_t kTimerDivisor = 5957;
// Every eleventh keyer tick is a clock tick instead of a keyer step.
inline constexpr int kKeyerTicksPerClockTick = 11;
// The clock ticks of the time of day: 1193182 / 65536 = 18.2065 a second.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
// The whole-number rounding of that rate that the CQ pause uses.
inline constexpr int32_t kWholeTicksPerSecond = 18;
// The clock display is written on every sixth clock tick.
inline constexpr int kClockTicksPerDisplay = 6;

}  // namespace teskalo
