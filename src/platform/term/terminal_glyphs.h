#pragma once
// How each CP437 code of the screen array is drawn in the terminal's character
// set. A UTF-8 terminal shows every PC glyph. A terminal of a single-byte
// locale gets the locale's character where it has the glyph, the terminal's
// own line-drawing set for the frames (double lines as single ones, shades and
// blocks), and an ASCII stand-in for the rest: never a UTF-8 byte, which such
// a terminal would take for a C1 control (9Ah in "╚" is DECID, and the
// terminal's answer would arrive as typed keys).

#include <array>
#include <cstdint>
#include <functional>

namespace teskalo {

struct Glyph {
    enum class Kind { Text, LineDrawing };
    Kind Type = Kind::Text;
    char32_t Char = U' ';  // Text: the character to write
    char Acs = 0;          // LineDrawing: the VT100 line-drawing character ('q' = ─ ...)
    bool operator==(const Glyph&) const = default;
};

using GlyphTable = std::array<Glyph, 256>;

// Every code as its Unicode glyph.
GlyphTable UnicodeGlyphs();

// For a single-byte locale: `shows` tells whether the locale has a character.
GlyphTable LocaleGlyphs(const std::function<bool(char32_t)>& shows);

}  // namespace teskalo
