#include "screen/bottom_line.h"

#include "platform/term/pc_colour.h"
#include "screen/popup.h"

namespace teskalo {
void BottomLineMessage(Context& ctx, const std::string& text, int lastColumn) {
    WindowState saved = SaveWindowState(ctx.Con);
    ctx.Con.Window(3, 25, lastColumn, 25);
    ctx.Con.TextBackground(colour::kBrown);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
    // Written cell by cell so that a message as long as the window does not scroll it away.
    WriteTextAt(ctx.Con, 1, 1, text, ctx.Con.TextAttr());
    ctx.Con.Window(2, 10, 60, 17);
    ctx.Con.TextBackground(colour::kGreen);
    ctx.Con.TextColor(saved.Attr & 0x0F);
    ctx.Con.GotoXY(saved.CursorX, saved.CursorY);
}
}  // namespace teskalo
