#pragma once
// The character edits shared by the field editors and the form editor, with the
// semantics of the original string routines: positions are one-based, a delete
// beyond the text does nothing and an insert beyond it appends.

#include <cstddef>
#include <string>

namespace teskalo {

inline void DeleteAt(std::string& text, int pos) {
    if (pos >= 1 && static_cast<size_t>(pos) <= text.size())
        text.erase(static_cast<size_t>(pos - 1), 1);
}

// Inserts `ch` before position `pos` and cuts the text to `capacity`.
inline void InsertAt(std::string& text, int pos, char ch, size_t capacity) {
    size_t at = pos < 1 ? 0 : static_cast<size_t>(pos - 1);
    if (at > text.size()) at = text.size();
    text.insert(at, 1, ch);
    if (text.size() > capacity) text.resize(capacity);
}

// a..z to capitals; every other code unchanged.
inline int UpperLetter(int code) {
    return (code >= 'a' && code <= 'z') ? code - 'a' + 'A' : code;
}

}  // namespace teskalo
