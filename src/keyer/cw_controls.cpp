// The speed and weighting keys.

#include "keyer/cw_controls.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "keyer/cw_timing.h"

namespace teskalo {
namespace {

constexpr uint8_t kCtrlF1 = 0x5E, kCtrlF2 = 0x5F, kCtrlF3 = 0x60, kCtrlF4 = 0x61;
constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlPgDn = 0x76, kCtrlPgUp = 0x84;
constexpr int kMinSpeed = 20, kMaxSpeed = 60;
constexpr int kMinDash = 600, kMaxDash = 1500, kDashStep = 50;
constexpr int kMinGapTenths = 6, kMaxGapTenths = 15;

enum class Display { None, Speed, DashRatio, GapRatio };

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

Display ApplyChange(Context& ctx, uint8_t key) {
    // The tick reads the speed ("+", "-") and the ratios (RecomputeTiming).
    TickGuard guard(ctx.TickMutex);
    KeyerState& k = ctx.Keyer;
    switch (key) {
        case kCtrlRight:
        case kCtrlLeft:
        case kCtrlPgUp:
        case kCtrlPgDn:
            ctx.Station.CwSpeed = static_cast<uint8_t>(NextSpeed(key, ctx.Station.CwSpeed));
            return Display::Speed;
        case kCtrlF1:
            if (k.DashNumerator < kMaxDash) k.DashNumerator += kDashStep;
            return Display::DashRatio;
        case kCtrlF2:
            if (k.DashNumerator > kMinDash) k.DashNumerator -= kDashStep;
            return Display::DashRatio;
        case kCtrlF3:
        case kCtrlF4:
            k.GapFactor = NextGapFactor(key, k.GapFactor);
            return Display::GapRatio;
        default:
            return Display::None;
    }
}

std::string Ratio(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%4.2f", value);
    return text;
}

void ShowRatio(Context& ctx, int top, int background, const char* label, double value) {
    ctx.Con.Window(35, top, 60, top + 1);
    ctx.Con.TextBackground(background);
    ctx.Con.TextColor(15);
    ctx.Con.ClrScr();
    ctx.Con.Write(label);
    ctx.Con.NewLine();
    ctx.Con.Write("          1 : " + Ratio(value));
}

void ShowChange(Context& ctx, Display what) {
    const int x = ctx.Con.WhereX(), y = ctx.Con.WhereY();
    switch (what) {
        case Display::Speed:
            SelectHeaderArea(ctx);
            ctx.Con.GotoXY(46, 5);
            ctx.Con.Write(std::to_string(ctx.Station.CwSpeed) + " ");
            break;
        case Display::DashRatio:
            ShowRatio(ctx, 22, 6, " Dot / dash ratio    :", ctx.Keyer.DashNumerator / 300.0);
            break;
        case Display::GapRatio:
            ShowRatio(ctx, 24, 7, " Dot / space ratio   :", ctx.Keyer.GapFactor);
            break;
        case Display::None:
            return;
    }
    ctx.Con.TextBackground(2);
    ctx.Con.Window(2, 10, 60, 17);
    ctx.Con.GotoXY(x, y);
}

}  // namespace

void SelectHeaderArea(Context& ctx) {
    ctx.Con.TextBackground(4);
    ctx.Con.Window(2, 1, 60, 8);
    ctx.Con.TextColor(15);
}

void CwControlKey(Context& ctx, uint8_t key, bool show) {
    const Display what = ApplyChange(ctx, key);
    if (show) ShowChange(ctx, what);
    RecomputeTiming(ctx, ctx.Station.CwSpeed);
}

}  // namespace teskalo
