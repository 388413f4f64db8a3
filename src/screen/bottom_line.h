#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {
// Shows a port or memory message on screen row 25 (columns 3..lastColumn,
// white on brown, cleared first); it stays until something overwrites it. The
// log window is selected again afterwards.
void BottomLineMessage(Context& ctx, const std::string& text, int lastColumn = 37);
}  // namespace teskalo
