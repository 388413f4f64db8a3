/*
 * Looks up a character's dots and dashes in constant tables, letters and digits by position and
 * three signs by a switch. Anything else gives an empty view, lower case included, which is why
 * KeyerStep folds case before asking.
 */
#include "keyer/morse_table.h"

#include <array>

namespace teskalo {
namespace {

constexpr std::array<std::string_view, 26> kLetters{
    ".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
    ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
    "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
constexpr std::array<std::string_view, 10> kDigits{"-----", ".----", "..---", "...--", "....-",
                                                   ".....", "-....", "--...", "---..", "----."};

}  // namespace

std::string_view MorseElements(char c) {
    // The distance from 'A' is the index: 'C' gives 2, "-.-.".
    if (c >= 'A' && c <= 'Z') return kLetters[static_cast<size_t>(c - 'A')];
    if (c >= '0' && c <= '9') return kDigits[static_cast<size_t>(c - '0')];
    switch (c) {
        case '?':
            return "..--..";
        case '/':
            return "-..-.";
        case '=':
            return "--..--";  // six elements, as the station's keyer always sent it
        default:
            return {};
    }
}

}  // namespace teskalo
