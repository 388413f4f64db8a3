/*
 * Builds the tables that turn each of the 256 CP437 codes into something a terminal can show. One
 * builder uses the Unicode character throughout; the other asks a caller's predicate about each
 * character and falls back to VT100 line drawing, a space or '?'. Both return a complete table by
 * value and keep no state.
 */
#include "platform/term/terminal_glyphs.h"

#include <utility>

#include "platform/text/cp437.h"

namespace teskalo {
namespace {

// The nearest VT100 line-drawing character of the PC's frames, shades, blocks,
// arrows and marks. The set has single lines only.
constexpr std::pair<uint8_t, char> kLineDrawing[] = {
    {179, 'x'},
    {180, 'u'},
    {181, 'u'},
    {182, 'u'},
    {183, 'k'},
    {184, 'k'},
    {185, 'u'},
    {186, 'x'},
    {187, 'k'},
    {188, 'j'},
    {189, 'j'},
    {190, 'j'},
    {191, 'k'},
    {192, 'm'},
    {193, 'v'},
    {194, 'w'},
    {195, 't'},
    {196, 'q'},
    {197, 'n'},
    {198, 't'},
    {199, 't'},
    {200, 'm'},
    {201, 'l'},
    {202, 'v'},
    {203, 'w'},
    {204, 't'},
    {205, 'q'},
    {206, 'n'},
    {207, 'v'},
    {208, 'v'},
    {209, 'w'},
    {210, 'w'},
    {211, 'm'},
    {212, 'm'},
    {213, 'l'},
    {214, 'l'},
    {215, 'n'},
    {216, 'n'},
    {217, 'j'},
    {218, 'l'},
    // shades and blocks
    {176, 'h'},
    {177, 'a'},
    {178, 'a'},
    {219, '0'},
    {220, '0'},
    {221, '0'},
    {222, '0'},
    {223, '0'},
    // marks: ■ (the empty locator), bullets, diamond, degree, plus-minus, <= >=, pi, pound
    {254, '~'},
    {249, '~'},
    {250, '~'},
    {7, '~'},
    {4, '`'},
    {248, 'f'},
    {241, 'g'},
    {243, 'y'},
    {242, 'z'},
    {227, '{'},
    {156, '}'},
    // arrows and triangles
    {24, '-'},
    {25, '.'},
    {26, '+'},
    {27, ','},
    {30, '-'},
    {31, '.'},
    {16, '+'},
    {17, ','}};

// Looks empty, so where the character set lacks it a plain space replaces it rather than '?'.
constexpr char32_t kNoBreakSpace = 0xA0;

}  // namespace

GlyphTable UnicodeGlyphs() {
    GlyphTable table;
    for (int code = 0; code < 256; ++code)
        table[code] = {Glyph::Kind::Text, Cp437ToUnicode(static_cast<uint8_t>(code)), 0};
    return table;
}

// Calls `shows` during the build only; the table does not keep it.
GlyphTable LocaleGlyphs(const std::function<bool(char32_t)>& shows) {
    GlyphTable table;
    for (int code = 0; code < 256; ++code) {
        const char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(code));
        const bool blank = ch == U' ' || ch == kNoBreakSpace;
        table[code] = {Glyph::Kind::Text, shows(ch) ? ch : blank ? U' ' : U'?', 0};
    }
    for (const auto& [code, acs] : kLineDrawing)
        if (!shows(Cp437ToUnicode(code))) table[code] = {Glyph::Kind::LineDrawing, 0, acs};
    return table;
}

}  // namespace teskalo
