#include "screen/header_status.h"

#include "platform/pc_colour.h"
#include "screen/log_window.h"

namespace teskalo {
void SelectHeaderArea(Context& ctx) {
    ctx.Con.TextBackground(colour::kRed);
    ctx.Con.Window(2, 1, 60, 8);
    ctx.Con.TextColor(colour::kWhite);
}

void WriteHeaderStatus(Context& ctx, int x, int y, const std::string& value) {
    // Selected without clearing: the labels and the other values stay.
    SelectHeaderArea(ctx);
    ctx.Con.GotoXY(x, y);
    ctx.Con.Write(value);
    SelectLogWindow(ctx);
}
}  // namespace teskalo
