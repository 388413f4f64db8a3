#pragma once
// The stored CW messages F1..F10, the exchange (Insert) and the dupe notice.

#include <cstdint>

#include "core/context.h"

namespace teskalo {

// key: the scan code of F1..F10 (3Bh..44h) or Insert (52h).
void SendFKey(Context& ctx, uint8_t key);
// key: the scan code of Shift-F1..Shift-F10 (54h..5Dh).
void EditFKey(Context& ctx, uint8_t key);
// The alert of a dupe found while the keyer is sending.
void DupeNotice(Context& ctx);

}  // namespace teskalo
