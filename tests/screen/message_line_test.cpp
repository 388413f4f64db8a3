// The message line on row 19 and the message box, read from the screen array.

#include "screen/message_line.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

TEST(MessageLine, ShowsASpaceAndTheFirst35CharactersUpperCased) {
    Harness h;
    const std::string text = " report created -> april.r2 and more text";  // 41 characters
    MessageLine(h.Ctx, text);
    EXPECT_EQ(h.Row(19, 14, 50), "  REPORT CREATED -> APRIL.R2 AND MOR ");
    for (int col = 14; col <= 50; ++col) EXPECT_EQ(h.AttrAt(col, 19), 0x5F) << col;
    EXPECT_EQ(h.AttrAt(51, 19), 0x07);  // the area ends one cell after the longest text
    EXPECT_EQ(h.AttrAt(13, 19), 0x07);
    EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(h.Con.TextAttr() >> 4, 2);

    // A shorter message clears the whole area: nothing of the longer one stays.
    // Other bytes than a..z are kept.
    MessageLine(h.Ctx, "ok \x81");
    EXPECT_EQ(h.Row(19, 14, 50), " OK \x81" + std::string(32, ' '));
    for (int col = 14; col <= 50; ++col) EXPECT_EQ(h.AttrAt(col, 19), 0x5F) << col;
    EXPECT_EQ(h.AttrAt(51, 19), 0x07);
}

TEST(MessageBox, FramesTheTextAroundColumn32AndReturnsTheKey) {
    Harness h;
    const std::string text = "File exists - overwrite ? (Y/N)";  // 31: h = 16 + 3
    EXPECT_THROW(MessageBox(h.Ctx, text, "ASCII"), ScriptExhausted);
    EXPECT_EQ(h.CharAt(13, 21), 0xC9);  // 32 - 19
    EXPECT_EQ(h.CharAt(51, 23), 0xBC);  // 32 + 19
    EXPECT_EQ(h.AttrAt(13, 21), 78);
    const std::string top = h.Row(21, 13, 51);
    EXPECT_EQ(top.find(" ASCII "), 16u);
    EXPECT_EQ(h.AttrAt(13 + 16, 21), 79);
    EXPECT_EQ(h.Row(22, 14, 50), text + std::string(6, ' '));
    EXPECT_EQ(h.AttrAt(14, 22), 0x4F);
    // The cursor on the text's last character.
    EXPECT_EQ(h.Con.CursorScreenColumn() + 1, 14 + 30);
    EXPECT_EQ(h.Con.CursorScreenRow() + 1, 22);

    Harness k;
    const std::string row22 = k.Row(22);
    k.Keys.Type("y").Ext(key::kF1);
    EXPECT_EQ(MessageBox(k.Ctx, "ABCDE", "T"), 'y');  // 5 characters: h = 3 + 3
    EXPECT_EQ(k.Row(22), row22);
    EXPECT_EQ(k.Ctx.Popups.Depth(), 0u);
    EXPECT_EQ(MessageBox(k.Ctx, "ABCDE", "T"), 0);
    EXPECT_FALSE(k.Ctx.Keys.KeyPressed());  // the extended key is used up whole
}

TEST(MessageBox, OddLengthRoundsHalfTheLengthUp) {
    Harness h;
    EXPECT_THROW(MessageBox(h.Ctx, "ABCDE", "T"), ScriptExhausted);
    EXPECT_EQ(h.CharAt(26, 21), 0xC9);
    EXPECT_EQ(h.CharAt(38, 21), 0xBB);
    EXPECT_EQ(h.CharAt(25, 21), ' ');
}

}  // namespace
}  // namespace teskalo
