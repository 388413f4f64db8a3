#include "platform/keys/type_ahead.h"

namespace teskalo {

void TypeAhead::Add(PcKey key, bool screenHidden) {
    if (screenHidden && key == Char(key::kEsc)) {
        if (stopHook_) stopHook_();
        return;
    }
    if (keys_.size() < kCapacity) keys_.push_back(key);
}

std::optional<PcKey> TypeAhead::Take(bool screenHidden) {
    if (!Ready(screenHidden)) return std::nullopt;
    PcKey key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace teskalo
