#pragma once
#include "model/context.h"

namespace teskalo {
// Selects the check window below the log (screen columns 1..61, rows 19..25),
// blue background, cleared, white text.
void OpenCheckWindow(Context& ctx);
// Clears it and selects the log window again.
void ClearCheckWindow(Context& ctx);
}  // namespace teskalo
