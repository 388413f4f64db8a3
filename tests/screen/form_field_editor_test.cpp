/*
 * Drives FormFieldEditor with scripted keys and checks its return code, the edited text, the cells
 * on screen and the modified flag. Tests build key lists with T for typed characters and X for
 * extended keys, joined with +. Run queues the whole list before calling the editor, so a list has
 * to finish with a key that ends the editing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/field_editor.h"
#include "support/harness.h"

namespace teskalo {
namespace {

class FormFieldEditorTest : public ::testing::Test {
  protected:
    // The window's origin puts the field, at window position (9, 2), on screen column 20 + 9 - 1 =
    // 28 and row 5 + 2 - 1 = 6.
    void SetUp() override { ctx.Con.Window(20, 5, 60, 10); }

    uint8_t Run(std::string& text, int width, const std::vector<PcKey>& keys) {
        for (PcKey k : keys) h.Keys.Key(k);
        return FormFieldEditor(ctx, 9, 2, width, text);
    }

    test::Harness h;
    // Refers into h, so h has to be declared first.
    Context& ctx = h.Ctx;
};

std::vector<PcKey> T(const std::string& typed) {
    std::vector<PcKey> k;
    // The cast keeps bytes above 0x7F, such as 0xE1, from turning negative where char is signed.
    for (char c : typed) k.push_back(Char(static_cast<uint8_t>(c)));
    return k;
}
std::vector<PcKey> operator+(std::vector<PcKey> a, const std::vector<PcKey>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const std::vector<PcKey> kEnter = {Char(key::kEnter)};
std::vector<PcKey> X(uint8_t scan) {
    return {Ext(scan)};
}

// The code tells the caller which key ended the editing. Home, PgUp and Ctrl-A neither end it nor
// change the text, so the last case goes on to Enter and gives 0.
TEST_F(FormFieldEditorTest, EndingKeysGiveTheirCodes) {
    const struct {
        const char* name;
        std::vector<PcKey> keys;
        uint8_t code;
    } cases[] = {
        {"enter", kEnter, 0},
        {"tab", T("\t"), 1},
        {"up", X(key::kUp), 3},
        {"down", X(key::kDown), 4},
        {"esc", T("\x1B"), 5},
        {"others go on", X(key::kHome) + X(key::kPgUp) + T("\x01") + kEnter, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "1234";
        EXPECT_EQ(Run(text, 5, c.keys), c.code);
        EXPECT_EQ(text, "1234");
    }
}

TEST_F(FormFieldEditorTest, EditsAlwaysOverwritingWithinTheWidth) {
    // The cursor starts on the first character. Backspace takes the last character of the text
    // even from there, and typing then goes on at the end: 1234 becomes 123, then 1239. A text
    // that already fills the width refuses typing, even over an existing character.
    const struct {
        const char* name;
        const char* initial;
        int width;
        std::vector<PcKey> keys;
        const char* expected;
    } cases[] = {
        {"overwrites", "1234", 5, T("09"), "0934"},
        {"upper-cases", "", 7, T("jo59jw"), "JO59JW"},
        {"full field refuses", "12345", 5, T("9"), "12345"},
        {"space and signs", "", 10, T("a b&z"), "A B&Z"},
        {"outside & .. z ignored", "", 10, T("!%{~") + T("\xE1"), ""},
        {"backspace", "1234", 5, T("\b\b"), "12"},
        {"backspace then type appends", "1234", 5, T("\b9"), "1239"},
        {"delete", "1234", 5, X(key::kRight) + X(key::kDelete), "134"},
        {"left stops at 1", "1234", 5, X(key::kLeft) + T("9"), "9234"},
        {"right to the width", "12", 4,
         X(key::kRight) + X(key::kRight) + X(key::kRight) + X(key::kRight) + T("9"), "129"},
        {"insert keeps insert mode out", "1234", 5, T("9"), "9234"},
        // Typing past the text moves the cursor on by one each time, so the
        // Delete after two Lefts hits the fourth place.
        {"cursor moves on past the text", "12", 5,
         X(key::kRight) + X(key::kRight) + X(key::kRight) + T("98") + X(key::kLeft) +
             X(key::kLeft) + X(key::kDelete),
         "129"},
    };
    // With insert mode obeyed, typing 9 into 1234 would give 91234; the expected 9234 shows that
    // the flag has no effect here.
    ctx.Entry.InsertMode = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one harness, so the screen is wiped to keep an earlier case's text out
        // of the row check.
        h.Screen.Fill(Cell{});
        std::string text = c.initial;
        EXPECT_EQ(Run(text, c.width, c.keys + kEnter), 0);
        EXPECT_EQ(text, c.expected);
        std::string shown = c.expected;
        shown.resize(static_cast<size_t>(c.width), ' ');
        EXPECT_EQ(h.Row(6, 28, 28 + c.width - 1), shown);  // window (9, 2)
    }
}

// Delete and Backspace shorten the text but leave the flag false; a typed character sets it.
TEST_F(FormFieldEditorTest, TypingSetsTheModifiedFlag) {
    std::string text = "1234";
    Run(text, 5, X(key::kDelete) + T("\b") + kEnter);
    EXPECT_FALSE(ctx.Entry.FormModified);
    Run(text, 5, T("1") + kEnter);
    EXPECT_TRUE(ctx.Entry.FormModified);
}

TEST_F(FormFieldEditorTest, EmptyTextShowsBlanksAndTheCursorFollows) {
    // The filler makes the padding visible: the five field cells become text or blanks, and the
    // sixth keeps its #.
    h.Screen.Fill(Cell{'#', 7});
    std::string text;
    Run(text, 5, T("12") + kEnter);
    EXPECT_EQ(h.Row(6, 28, 33), "12   #");
    // Window column 9 plus two typed characters.
    EXPECT_EQ(ctx.Con.WhereX(), 11);
    EXPECT_EQ(ctx.Con.WhereY(), 2);
}

}  // namespace
}  // namespace teskalo
