#pragma once
// The PC character set as the terminal shows it: every one of the 256 codes has
// a printable glyph, control codes included, so no byte from the screen array
// or a file can reach the terminal as a control sequence.

#include <cstdint>
#include <optional>

namespace teskalo {

// The Unicode code point shown for a CP437 code. Codes 1-31 and 127 give their
// PC glyphs (☺ ☻ ♥ ... ⌂); code 0 gives a blank.
char32_t Cp437ToUnicode(uint8_t code);

// The CP437 code whose glyph is `ch`, or nothing when the set has none. Code 0
// is never returned (a blank maps to 32).
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace teskalo
