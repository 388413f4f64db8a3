#include "keyer/fkey_messages.h"

namespace teskalo {

// The message keys are decoded by the field editors; sending and editing the
// messages arrive with the message buffers.
void SendFKey(Context&, uint8_t) {}
void EditFKey(Context&, uint8_t) {}
void DupeNotice(Context&) {}

}  // namespace teskalo
