/*
 * Pads the decimal text with leading spaces; a number longer than `width` stays whole.
 */
#include "platform/text/pad_number.h"

namespace teskalo {

std::string PadNumber(long value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

}  // namespace teskalo
