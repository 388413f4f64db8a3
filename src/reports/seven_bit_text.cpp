#include "reports/seven_bit_text.h"

#include <array>
#include <cstdint>

#include "platform/text/cp437.h"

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

bool IsCapital(char ch) {
    const auto code = static_cast<uint8_t>(ch);
    if (code < 128) return code >= 'A' && code <= 'Z';
    const char32_t u = Cp437ToUnicode(code);
    return IsCp437Letter(code) && u >= 0xC0 && u <= 0xDE && u != 0xD7;
}

bool IsLetter(char ch) {
    const auto code = static_cast<uint8_t>(ch);
    return (code >= 'a' && code <= 'z') || IsCapital(ch) || IsCp437Letter(code);
}

// A letter spelled with two in a word written in capitals (the form fields
// take every letter as a capital) is spelled in capitals: MUELLER, STRASSE,
// not MUeLLER, STRAssE. The letter after it decides (Ueber, UEBER); at the
// end of a word the one before it.
bool InCapitals(std::string_view text, size_t i) {
    if (i + 1 < text.size() && IsLetter(text[i + 1])) return IsCapital(text[i + 1]);
    return i > 0 && IsCapital(text[i - 1]);
}

std::string Capitals(std::string_view spelled) {
    std::string out(spelled);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::string SevenBitText(std::string_view cp437) {
    std::string out;
    for (size_t i = 0; i < cp437.size(); ++i) {
        const char ch = cp437[i];
        const auto code = static_cast<uint8_t>(ch);
        if (code >= 32 && code < 127) {
            out += ch;
            continue;
        }
        const std::string_view spelled = Transliterated(code);
        const bool capitalOrSharpS = IsCapital(ch) || code == kSharpS;
        out += spelled.size() > 1 && capitalOrSharpS && InCapitals(cp437, i) ? Capitals(spelled)
                                                                             : std::string(spelled);
    }
    return out;
}

}  // namespace teskalo
