#pragma once
// The main screen's header panel (screen columns 2..60, rows 1..8, white on
// red), the key hints and the clock line label.

#include <string>

#include "model/context.h"

namespace teskalo {

void DrawMainHeader(Context& ctx, const std::string& portName);

}  // namespace teskalo
