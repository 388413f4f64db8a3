#include "reports/seven_bit_text.h"

#include <array>
#include <cstdint>

namespace teskalo {

namespace {

constexpr uint8_t kFirstLetter = 128;
constexpr uint8_t kSharpS = 225;

// CP437 codes 128 .. 167, the accented Latin letters and their neighbours; an
// empty entry is not a letter and is left out.
constexpr std::array<const char*, 40> kLatin{
    "C",  "ue", "e", "a",  "ae", "a", "aa", "c", "e", "e", "e", "i",  "i",  "i",
    "Ae", "Aa", "E", "ae", "Ae", "o", "oe", "o", "u", "u", "y", "Oe", "Ue", "",
    "",   "",   "",  "f",  "a",  "i", "o",  "u", "n", "N", "a", "o"};

std::string_view Transliterated(uint8_t code) {
    if (code >= kFirstLetter && code < kFirstLetter + kLatin.size())
        return kLatin[code - kFirstLetter];
    if (code == kSharpS) return "ss";
    return {};
}

}  // namespace

std::string SevenBitText(std::string_view cp437) {
    std::string out;
    for (char ch : cp437) {
        const auto code = static_cast<uint8_t>(ch);
        if (code >= 32 && code < 127)
            out += ch;
        else
            out += Transliterated(code);
    }
    return out;
}

}  // namespace teskalo
