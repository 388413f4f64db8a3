/*
 * Hands out keys a byte at a time, keeping an extended key's scan code in pendingScan_, and
 * honours a flush request only between whole keys.
 */
#include "platform/keyboard.h"

namespace teskalo {

int Keyboard::ReadKey() {
    if (pendingScan_) {
        int scan = *pendingScan_;
        pendingScan_.reset();
        return scan;
    }
    HonourFlushRequest();
    PcKey k = WaitKey();
    if (k.Extended) {
        pendingScan_ = k.Code;
        return 0;
    }
    return k.Code;
}

bool Keyboard::KeyPressed() {
    if (pendingScan_) return true;
    HonourFlushRequest();
    return Poll();
}

void Keyboard::HonourFlushRequest() {
    // The flag is cleared first, because FlushKeys comes back here through KeyPressed.
    if (flushRequested_.exchange(false, std::memory_order_relaxed)) FlushKeys();
}

void Keyboard::FlushKeys() {
    while (KeyPressed()) ReadKey();
}

}  // namespace teskalo
