#include "commands/header_status.h"

#include "core/log_window.h"

namespace teskalo {
void WriteHeaderStatus(Context& ctx, int x, int y, const std::string& value) {
    // Selected without clearing: the labels and the other values stay.
    ctx.Con.Window(2, 1, 60, 8);
    ctx.Con.TextBackground(4);
    ctx.Con.TextColor(15);
    ctx.Con.GotoXY(x, y);
    ctx.Con.Write(value);
    SelectLogWindow(ctx);
}
}  // namespace teskalo
