/*
 * Builds the number from the left and applies the sign last: "-12" goes through 1 and 12 to -12.
 */
#include "model/command_number.h"

namespace teskalo {
std::optional<long> CommandNumber(const std::string& text) {
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    // Catches a lone sign as well as empty text.
    if (i == text.size()) return std::nullopt;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}
}  // namespace teskalo
