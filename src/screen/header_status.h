#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {
// Writes a status value into the main-screen header (white on red) at the
// header window's column x, row y, over the value shown there before; the log
// window (green) is current again afterwards.
void WriteHeaderStatus(Context& ctx, int x, int y, const std::string& value);
// Makes the header panel (screen columns 2..60, rows 1..8) the current window,
// white on red, without clearing it.
void SelectHeaderArea(Context& ctx);
}  // namespace teskalo
