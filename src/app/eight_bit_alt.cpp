#include "app/eight_bit_alt.h"

#include "screen/bottom_line.h"
#include "screen/popup.h"

namespace teskalo {

void TellEightBitAlt(Context& ctx) {
    const WindowState saved = SaveWindowState(ctx.Con);
    BottomLineMessage(ctx, "  Alt sets bit 8: set metaSendsEscape, or TESKALO_META8=1", 60);
    RestoreWindowState(ctx.Con, saved);
    // Told from inside the key wait: the wait must show it before it sleeps on.
    if (ctx.ScreenWritten) ctx.ScreenWritten->Signal();
}

}  // namespace teskalo
