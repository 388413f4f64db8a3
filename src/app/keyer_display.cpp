#include "app/keyer_display.h"

#include <cstdio>
#include <string>

#include "platform/pc_colour.h"
#include "screen/header_status.h"

namespace teskalo {
namespace {

std::string Ratio(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%4.2f", value);
    return text;
}

void ShowRatio(Context& ctx, int top, int background, const char* label, double value) {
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
    const int x = ctx.Con.WhereX(), y = ctx.Con.WhereY();
    switch (what) {
        case CwControlChange::Speed:
            SelectHeaderArea(ctx);
            ctx.Con.GotoXY(46, 5);
            ctx.Con.Write(std::to_string(ctx.Station.CwSpeed) + " ");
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
    ctx.Con.TextBackground(colour::kGreen);
    ctx.Con.Window(2, 10, 60, 17);
    ctx.Con.GotoXY(x, y);
}

void ShowCqLoopState(Context& ctx, const CqLoopState& state) {
    SelectHeaderArea(ctx);
    ctx.Con.GotoXY(46, 8);
    if (state.On) {
        ctx.Con.Write("ON " + std::to_string(state.PauseSeconds) + " sec.");
    } else {
        // One blank more than "OFF      ": no "." of a two-digit pause stays behind.
        ctx.Con.Write("OFF       ");
    }
    ctx.Con.Window(2, 10, 60, 17);
    ctx.Con.TextBackground(colour::kGreen);
}

}  // namespace teskalo
