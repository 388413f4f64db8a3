#pragma once
// Small text services of the keyer's messages, also used by the messages
// and files that show texts in capitals.

#include <string>

namespace teskalo {

// The text without any `c`.
inline std::string RemoveChar(std::string text, char c) {
    std::erase(text, c);
    return text;
}

// a..z as A..Z; the CP437 letters above 127 stay as they are.
inline std::string UpperAscii(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

}  // namespace teskalo
