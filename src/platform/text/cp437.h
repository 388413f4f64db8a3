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

// The Latin letters of CP437 above ASCII, as a keyboard in a national layout
// types them: codes 128-154 (C-cedilla ... U-umlaut), 160-165 (a-acute ...
// N-tilde) and 225, the sharp s. Symbols, box drawing and Greek are not.
bool IsCp437Letter(uint8_t code);

// The capital of a CP437 letter where the set has one (a-umlaut 132 gives
// A-umlaut 142, a-z give A-Z); every other code unchanged, so a letter
// without a capital in the set (a-grave, sharp s) stays as it is.
uint8_t Cp437Capital(uint8_t code);

}  // namespace teskalo
