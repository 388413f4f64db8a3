// The speed and weighting keys.

#include "keyer/cw_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "keyer/cw_timing.h"
#include "platform/keys/key_codes.h"

namespace teskalo {
namespace {

using namespace key;

constexpr int kMinSpeed = kMinCwSpeed, kMaxSpeed = kMaxCwSpeed;
constexpr int kMinDash = 600, kMaxDash = 1500, kDashStep = 50;
constexpr int kMinGapTenths = 6, kMaxGapTenths = 15;

// The speed steps are not rounded to a grid: only an odd speed from the
// parameter file can pass the limits by one.
int NextSpeed(uint8_t key, int speed) {
    switch (key) {
        case kCtrlRight:
            return speed < kMaxSpeed ? speed + 2 : speed;
        case kCtrlLeft:
            return speed > kMinSpeed ? speed - 2 : speed;
        case kCtrlPgUp:
            return speed > 50 ? kMaxSpeed : speed + 10;
        case kCtrlPgDn:
            return speed < 30 ? kMinSpeed : speed - 10;
        default:
            return speed;
    }
}

// The factor moves in whole tenths, so 0.6 and 1.5 stay exact end values
// however often it is stepped.
double NextGapFactor(uint8_t key, double factor) {
    long tenths = std::lround(factor * 10.0);
    if (key == kCtrlF3 && tenths < kMaxGapTenths) ++tenths;
    if (key == kCtrlF4 && tenths > kMinGapTenths) --tenths;
    return static_cast<double>(tenths) / 10.0;
}

CwControlChange ApplyChange(Context& ctx, uint8_t key) {
    // The tick reads the speed ("+", "-") and the ratios (RecomputeTiming).
    TickGuard guard(ctx.TickMutex);
    KeyerState& k = ctx.Keyer;
    switch (key) {
        case kCtrlRight:
        case kCtrlLeft:
        case kCtrlPgUp:
        case kCtrlPgDn:
            ctx.Station.CwSpeed = static_cast<uint8_t>(NextSpeed(key, ctx.Station.CwSpeed));
            return CwControlChange::Speed;
        case kCtrlF1:
            if (k.DashNumerator < kMaxDash) k.DashNumerator += kDashStep;
            return CwControlChange::DashRatio;
        case kCtrlF2:
            if (k.DashNumerator > kMinDash) k.DashNumerator -= kDashStep;
            return CwControlChange::DashRatio;
        case kCtrlF3:
        case kCtrlF4:
            k.GapFactor = NextGapFactor(key, k.GapFactor);
            return CwControlChange::GapRatio;
        default:
            return CwControlChange::None;
    }
}

}  // namespace

CwControlChange CwControlKey(Context& ctx, uint8_t key) {
    const CwControlChange what = ApplyChange(ctx, key);
    RecomputeTiming(ctx, ctx.Station.CwSpeed);
    return what;
}

CwControlChange SetCwSpeed(Context& ctx, long wpm) {
    {
        TickGuard guard(ctx.TickMutex);
        ctx.Station.CwSpeed = static_cast<uint8_t>(std::clamp<long>(wpm, kMinSpeed, kMaxSpeed));
    }
    RecomputeTiming(ctx, ctx.Station.CwSpeed);
    return CwControlChange::Speed;
}

}  // namespace teskalo
