#pragma once
#include <string>

namespace teskalo {
// Writes `value` right-aligned in `width` places, as Pascal's Str(value:width).
std::string PadNumber(long value, int width);
}  // namespace teskalo
