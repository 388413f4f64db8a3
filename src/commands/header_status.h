#pragma once
#include <string>

#include "core/context.h"

namespace teskalo {
// Writes a status value into the main-screen header (white on red) at the
// header window's column x, row y, over the value shown there before; the log
// window (green) is current again afterwards.
void WriteHeaderStatus(Context& ctx, int x, int y, const std::string& value);
}  // namespace teskalo
