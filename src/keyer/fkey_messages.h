#pragma once
// The stored CW messages F1..F10, the exchange (Insert), the dupe notice and
// the CQ call.

#include <cstdint>

#include "model/context.h"

namespace teskalo {

// key: the scan code of F1..F10 (3Bh..44h) or Insert (52h). A CQ call going
// out is cut off and a running CQ loop paused first; F1 sends the CQ call and
// (re)starts the loop, F2..F10 follow what is queued, Insert replaces the
// queue with the exchange (or the dupe text when DupeFlag is set).
void SendFKey(Context& ctx, uint8_t key);
// The alert of a dupe found while the keyer is sending; nothing when idle.
void DupeNotice(Context& ctx);

}  // namespace teskalo
