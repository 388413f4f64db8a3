#pragma once
// Keyboard sending and the speed and weighting keys.

#include <cstdint>

#include "core/context.h"

namespace teskalo {

// key: Ctrl-PgUp/PgDn, Ctrl-Left/Right, Ctrl-F1..F4; show: from the field editors.
void CwControlKey(Context& ctx, uint8_t key, bool show);
void CwKeyboardMode(Context& ctx);

}  // namespace teskalo
