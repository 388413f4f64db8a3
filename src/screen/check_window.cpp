/*
 * Blanks the check window, then either leaves it selected for output or restores the caller's
 * window state.
 */
#include "screen/check_window.h"

#include "platform/term/pc_colour.h"
#include "screen/popup.h"

namespace teskalo {
void OpenCheckWindow(Context& ctx) {
    ctx.Con.Window(1, 19, 61, 25);
    ctx.Con.TextBackground(colour::kBlue);
    ctx.Con.ClrScr();
    ctx.Con.TextColor(colour::kWhite);
}

void ClearCheckWindow(Context& ctx) {
    // Taken before OpenCheckWindow, which replaces the current window and colours.
    const WindowState saved = SaveWindowState(ctx.Con);
    OpenCheckWindow(ctx);
    RestoreWindowState(ctx.Con, saved);
}
}  // namespace teskalo
