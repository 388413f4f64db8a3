#include "app/keyer_display.h"

#include <cstdio>
#include <string>

#include "app/voice_keys.h"
#include "platform/term/pc_colour.h"
#include "screen/header_status.h"
#include "screen/popup.h"

namespace teskalo {
namespace {

std::string Ratio(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%4.2f", value);
    return text;
}

void ShowRatio(Context& ctx, int top, int background, const char* label, double value) {
    // Two lines from `top`: 22 and 24 give rows 22..23 and 24..25, so the boxes do not overlap.
    ctx.Con.Window(35, top, 60, top + 1);
    ctx.Con.TextBackground(background);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
    ctx.Con.Write(label);
    ctx.Con.NewLine();
    ctx.Con.Write("          1 : " + Ratio(value));
}

}  // namespace

void ShowCwControlChange(Context& ctx, CwControlChange what) {
    // The caller's window comes back: the log window, or the box of the CW
    // keyboard mode, which stays open.
    const WindowState saved = SaveWindowState(ctx.Con);
    switch (what) {
        case CwControlChange::Speed:
            // The F keys speak in a phone mode: the header says so, not the speed.
            WriteHeaderStatus(ctx, HeaderField::Speed,
                              VoiceModeSelected(ctx)
                                  ? std::string("VOICE")
                                  : std::to_string(ctx.Station.CwSpeed) + " WPM");
            break;
        case CwControlChange::DashRatio:
            ShowRatio(ctx, 22, colour::kBrown,
                      " Dot / dash ratio    :", ctx.Keyer.DashNumerator / 300.0);
            break;
        case CwControlChange::GapRatio:
            ShowRatio(ctx, 24, colour::kLightGray, " Dot / space ratio   :", ctx.Keyer.GapFactor);
            break;
        case CwControlChange::None:
            return;
    }
    RestoreWindowState(ctx.Con, saved);
}

void ShowCqLoopState(Context& ctx, const CqLoopState& state) {
    WriteHeaderStatus(ctx, HeaderField::CqLoop,
                      state.On ? "ON " + std::to_string(state.PauseSeconds) + " sec." : "OFF");
}

}  // namespace teskalo
