/*
 * Prepares the check window, setting the background before ClrScr fills with it.
 */
#include "core/check_window.h"

namespace teskalo {
void OpenCheckWindow(Context& ctx) {
    ctx.Con.Window(1, 19, 61, 25);
    ctx.Con.TextBackground(1);
    ctx.Con.ClrScr();
    ctx.Con.TextColor(15);
}
}  // namespace teskalo
