#pragma once
#include <cstdint>

#include "model/context.h"

namespace teskalo {
// key: the scan code of Shift-F1..Shift-F10 (54h..5Dh). Asks for a new text in
// popups; an empty answer leaves the message as it was.
void EditFKey(Context& ctx, uint8_t key);
// Opens the macro help popup; the caller closes it.
void ShowMacroHelp(Context& ctx);
}  // namespace teskalo
