/*
 * Checks the tables that turn each of the 256 PC codes into a Glyph, either a character or a
 * line-drawing letter. UnicodeGlyphs must follow Cp437ToUnicode throughout, while LocaleGlyphs
 * asks a predicate what the locale can write; the two predicates here stand for a Latin-1 and an
 * ASCII locale.
 */
#include "platform/term/terminal_glyphs.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"

namespace teskalo {
namespace {

// Leaves out 0x7F to 0x9F, which are DEL and the C1 controls rather than printable characters.
bool Latin1Shows(char32_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF);
}
bool AsciiShows(char32_t c) {
    return c >= 0x20 && c < 0x7F;
}

Glyph Text(char32_t c) {
    return {Glyph::Kind::Text, c, 0};
}
Glyph Line(char acs) {
    return {Glyph::Kind::LineDrawing, 0, acs};
}

TEST(TerminalGlyphs, Utf8ShowsEveryPcGlyph) {
    const GlyphTable table = UnicodeGlyphs();
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(table[code], Text(Cp437ToUnicode(static_cast<uint8_t>(code)))) << code;
}

TEST(TerminalGlyphs, SingleByteLocalesGetTheirLettersAndTheLineDrawingSet) {
    struct Case {
        uint8_t Code;
        Glyph Latin1, Ascii;
    };
    // Code 248 is U+00B0, which Latin-1 writes itself, while ASCII falls back to the line-drawing
    // 'f'. Code 130 has no line-drawing form, so ASCII gets '?'.
    const Case cases[] = {
        {205, Line('q'), Line('q')},    // ═ as ─
        {200, Line('m'), Line('m')},    // ╚, whose UTF-8 form holds DECID
        {186, Line('x'), Line('x')},    // ║
        {206, Line('n'), Line('n')},    // ╬
        {219, Line('0'), Line('0')},    // █
        {254, Line('~'), Line('~')},    // ■, the contact without locator
        {248, Text(U'°'), Line('f')},   // the locale's own character first
        {130, Text(U'é'), Text(U'?')},  // é
        {225, Text(U'ß'), Text(U'?')},  // the ß of the version
        {1, Text(U'?'), Text(U'?')},    // ☺
        {255, Text(0xA0), Text(U' ')},  // no-break space
        {'A', Text(U'A'), Text(U'A')},
    };
    const GlyphTable latin1 = LocaleGlyphs(Latin1Shows);
    const GlyphTable ascii = LocaleGlyphs(AsciiShows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(latin1[c.Code], c.Latin1);
        EXPECT_EQ(ascii[c.Code], c.Ascii);
    }
}

// Nothing the locale cannot write reaches the terminal, whatever the code.
TEST(TerminalGlyphs, EveryTextGlyphIsOneTheLocaleShows) {
    for (auto shows : {Latin1Shows, AsciiShows}) {
        const GlyphTable table = LocaleGlyphs(shows);
        // Line-drawing entries are skipped: their letter selects from the terminal's other
        // character set, about which the predicate says nothing.
        for (int code = 0; code < 256; ++code)
            if (table[code].Type == Glyph::Kind::Text) {
                EXPECT_TRUE(shows(table[code].Char)) << code;
            }
    }
}

}  // namespace
}  // namespace teskalo
