#include "platform/keys/keyboard.h"

namespace teskalo {

int Keyboard::ReadKey() {
    if (pendingScan_) {
        int scan = *pendingScan_;
        pendingScan_.reset();
        return scan;
    }
    PcKey k = WaitKey();
    if (k.Extended) {
        pendingScan_ = k.Code;
        return 0;
    }
    return k.Code;
}

int Keyboard::ReadWholeKey() {
    const int k = ReadKey();
    if (k == 0) ReadKey();
    return k;
}

bool Keyboard::KeyPressed() {
    return pendingScan_.has_value() || Poll();
}

void Keyboard::FlushKeys() {
    while (KeyPressed()) ReadKey();
}

}  // namespace teskalo
