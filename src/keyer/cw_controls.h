#pragma once
// The speed and weighting keys.

#include <cstdint>
#include <string>

#include "model/context.h"

namespace teskalo {

// The speeds the keyer takes, in WPM; a speed outside is clamped to them.
inline constexpr int kMinCwSpeed = 20, kMaxCwSpeed = 60;

// What a speed or weighting key changed, for the caller to show.
enum class CwControlChange { None, Speed, DashRatio, GapRatio };

// key: Ctrl-PgUp/PgDn, Ctrl-Left/Right (speed 20..60), Ctrl-F1/F2 (dot/dash
// ratio), Ctrl-F3/F4 (dot/space ratio); any other key changes nothing. Every
// key recomputes the timing, which also discards the type-ahead.
CwControlChange CwControlKey(Context& ctx, uint8_t key);
// The speed set by number (the WPMnn command), kept within the keys' limits
// 20..60; like a key, it recomputes the timing and discards the type-ahead.
CwControlChange SetCwSpeed(Context& ctx, long wpm);

}  // namespace teskalo
