/*
 * Checks the mapping between code page 437 and Unicode in both directions, and the letter and
 * capital functions for the same set. The last test computes its expected values with the two
 * conversions, so its result means little unless the tests before it pass.
 */
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

namespace teskalo {
namespace {

TEST(Cp437, GlyphsOfSampleCodes) {
    struct Case {
        int Code;
        char32_t Unicode;
    };
    const Case cases[] = {{0, U' '},        {1, U'\u263A'},   {2, U'\u263B'},   {7, U'\u2022'},
                          {10, U'\u25D9'},  {13, U'\u266A'},  {27, U'\u2190'},  {31, U'\u25BC'},
                          {65, U'A'},       {127, U'\u2302'}, {128, U'\u00C7'}, {179, U'\u2502'},
                          {205, U'\u2550'}, {219, U'\u2588'}, {225, U'\u00DF'}, {254, U'\u25A0'},
                          {255, U'\u00A0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(c.Code)), c.Unicode);
    }
}

TEST(Cp437, NoCodeReachesTheTerminalAsAControlCharacter) {
    for (int code = 0; code < 256; ++code) {
        char32_t u = Cp437ToUnicode(static_cast<uint8_t>(code));
        EXPECT_GE(u, U' ') << code;
        EXPECT_FALSE(u >= 0x7F && u < 0xA0) << code;
    }
}

TEST(Cp437, ReverseLookupRoundTripsEveryCodeButZero) {
    // Starts at 1 because codes 0 and 32 both give a space, and the reverse lookup can return only
    // one of them, 32.
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
    EXPECT_EQ(UnicodeToCp437(U' '), 32);
    EXPECT_EQ(UnicodeToCp437(U'\u4E2D'), std::nullopt);
}

// Checked against Unicode rather than a second copy of the tables: the
// letters are the set's Latin-1 letters (U+00C0 ... U+00FF without the
// multiplication and division signs), their capitals 0x20 below them.
TEST(Cp437, LettersAndTheirCapitalsAreThoseOfLatin1) {
    const auto latinLetter = [](char32_t u) {
        return u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7;
    };
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const auto c = static_cast<uint8_t>(code);
        const char32_t u = Cp437ToUnicode(c);
        // ASCII letters do not count: 'A' must give false here, although Cp437Capital does handle
        // 'a' to 'z'.
        EXPECT_EQ(IsCp437Letter(c), code >= 128 && latinLetter(u));
        uint8_t capital = c;
        if (code >= 'a' && code <= 'z') capital = static_cast<uint8_t>(code - 32);
        // U+00FF is left out, as its capital U+0178 is not 0x20 below it. Code 0x82 is U+00E9, so
        // its capital is U+00C9, code 0x90; code 0x85 is U+00E0, whose capital U+00C0 is not in
        // the set, so value_or keeps 0x85.
        if (code >= 128 && u >= 0xE0 && u <= 0xFE && u != 0xF7)
            capital = UnicodeToCp437(u - 0x20).value_or(c);
        EXPECT_EQ(Cp437Capital(c), capital);
    }
    EXPECT_EQ(Cp437Capital(0x81), 0x9A);  // u-umlaut
    EXPECT_EQ(Cp437Capital(0xE1), 0xE1);  // the sharp s has none
}

}  // namespace
}  // namespace teskalo
