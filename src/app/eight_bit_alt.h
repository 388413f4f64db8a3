#pragma once
#include "model/context.h"

namespace teskalo {
// Says on the bottom line how to make the terminal's Alt keys work: the
// terminal sent an Alt key with the eighth bit set, which is no key here
// unless TESKALO_META8=1 asks for it. The window and cursor stay as they were.
void TellEightBitAlt(Context& ctx);
}  // namespace teskalo
