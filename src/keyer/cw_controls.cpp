#include "keyer/cw_controls.h"

namespace teskalo {

// Decoded by the field editors; the keyer's speed keys and keyboard sending come with the keyer.
void CwControlKey(Context&, uint8_t, bool) {}
void CwKeyboardMode(Context&) {}

}  // namespace teskalo
