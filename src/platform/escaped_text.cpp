/*
 * Builds the result in one pass, judging each byte by its unsigned value.
 */
#include "platform/escaped_text.h"

namespace teskalo {

std::string EscapedText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            // The high nibble comes first: ESC, 0x1B, becomes \x1b, and a two-byte UTF-8 character
            // becomes two escapes.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace teskalo
