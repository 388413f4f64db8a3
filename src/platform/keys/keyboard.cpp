#include "platform/keys/keyboard.h"

namespace teskalo {

PcKey Keyboard::Read() {
    const PcKey k = WaitKey();
    lastStopped_ = false;
    // Before any screen sees the key, so that no screen can forget it.
    if (k == Char(key::kEsc) && stopKeyHook_) lastStopped_ = stopKeyHook_();
    return k;
}

bool Keyboard::KeyPressed() {
    return Poll();
}

void Keyboard::FlushKeys() {
    // Through Read: a stop key typed ahead still stops the sending.
    while (KeyPressed()) Read();
}

}  // namespace teskalo
