/*
 * Runs EditFKey and LineInput from a scripted keyboard and checks the stored text and the screen.
 * Keys are queued before the call, because both functions read them until Enter or Esc ends the
 * input. A script without such an end throws ScriptExhausted in mid-input, which lets a test look
 * at popups that are closed again after a normal return.
 */
#include "app/fkey_editor.h"

#include <gtest/gtest.h>

#include "keyer/fkey_messages.h"
#include "keyer/line_input.h"
#include "keyer/message_fixture.h"

namespace teskalo::test {
namespace {

// Key codes run on from Shift-F1, so the code less kShiftF1 is the index in FKeyMessages: 2 here,
// 9 for Shift-F10.
constexpr uint8_t kShiftF3 = key::kShiftF1 + 2;

using FKeyEditorTest = MessageFixture;

TEST_F(FKeyEditorTest, EnterAloneOrEscLeavesTheMessage) {
    H.Keys.Enter();
    EditFKey(Ctx(), kShiftF3);
    EXPECT_EQ(Ctx().Station.FKeyMessages[2], "TU  QA1AB");
    H.Keys.Type("abc").Esc();
    EditFKey(Ctx(), kShiftF3);
    EXPECT_EQ(Ctx().Station.FKeyMessages[2], "TU  QA1AB");
    EXPECT_EQ(Ctx().Popups.Depth(), 0u);
    EXPECT_EQ(Ctx().Con.GetCursorShape(), CursorShape::Underline);
}

TEST_F(FKeyEditorTest, KeepsTheLast35CharactersInCapitals) {
    // Five characters too many: a to e fall off the front.
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789%1+-";  // 40
    H.Keys.Type(typed).Enter();
    EditFKey(Ctx(), key::kShiftF10);
    EXPECT_EQ(Ctx().Station.FKeyMessages[9], "FGHIJKLMNOPQRSTUVWXYZ0123456789%1+-");
}

TEST_F(FKeyEditorTest, TheInputLineShowsAFullMessage) {
    const std::string full(35, 'A');
    H.Keys.Type(full);  // the script runs out with the popups open
    EXPECT_THROW(EditFKey(Ctx(), kShiftF3), ScriptExhausted);
    // Columns 14 to 48 hold the 35 characters, so the cursor needs column 49 as well.
    EXPECT_EQ(H.Row(23, 14, 49), full + "_");
    EXPECT_NE(H.Row(22, 13, 50).find(" New F 3 text"), std::string::npos);
}

TEST_F(FKeyEditorTest, ShowsTheHelpAndTheCurrentText) {
    H.Keys.Type("x");  // the script runs out while the popups are open
    EXPECT_THROW(EditFKey(Ctx(), kShiftF3), ScriptExhausted);
    EXPECT_NE(H.Row(17, 53, 78).find(" MACRO HELP "), std::string::npos);
    EXPECT_EQ(H.Row(20, 54, 73), "  %3  =  serial_nr  ");
    EXPECT_EQ(H.Row(23, 54, 74), "  -   =  acceler OFF ");
    EXPECT_NE(H.Row(19, 13, 50).find(" Current F 3 text"), std::string::npos);
    EXPECT_EQ(H.Row(20, 14, 23), "TU  QA1AB ");
    EXPECT_NE(H.Row(22, 13, 50).find(" New F 3 text"), std::string::npos);
    EXPECT_EQ(H.Row(23, 14, 15), "x_");  // capitals only when it is stored
    EXPECT_EQ(H.CharAt(16, 23), 219);
    EXPECT_EQ(Ctx().Popups.Depth(), 3u);
}

TEST_F(FKeyEditorTest, LineInputFirstKeyRules) {
    struct Case {
        const char* Initial;
        std::vector<PcKey> Keys;
        const char* Result;
    };
    // The first key decides what becomes of the initial text: a character replaces it, a Backspace
    // or F1 leaves it standing. Esc returns an empty string. Left does not move the insertion
    // point, so a, Left, b gives ab.
    const Case cases[] = {
        {"ABC", {Char(key::kEnter)}, "ABC"},
        {"ABC", {Char('x'), Char('y'), Char(key::kEnter)}, "xy"},
        {"ABC", {Char(key::kBackspace), Char(key::kEnter)}, "ABC"},  // first Backspace ignored
        {"ABC", {Char(key::kBackspace), Char(key::kBackspace), Char(key::kEnter)}, "AB"},
        {"ABC", {Char(1), Char(key::kEnter)}, "\x01"},  // a control character becomes the text
        {"ABC", {Char('x'), Char(key::kEsc)}, ""},
        {"ABC", {Ext(key::kF1), Char(key::kEnter)}, "ABC"},
        {"", {Char('a'), Ext(key::kLeft), Char('b'), Char(key::kEnter)}, "ab"},
    };
    for (const Case& c : cases) {
        for (PcKey k : c.Keys) {
            H.Keys.Key(k);
            // Without the gap the extended key would swallow the keys queued behind it, such as
            // the closing Enter.
            if (k.Extended) H.Keys.Pause(1);  // the operator pauses after it
        }
        EXPECT_EQ(LineInput(Ctx(), 1, 1, 5, c.Initial), c.Result) << c.Initial;
    }
    // An extended key takes what was typed ahead of it along.
    H.Keys.Ext(key::kF1).Type("zz").Pause(1).Enter();
    EXPECT_EQ(LineInput(Ctx(), 1, 1, 5, "ABC"), "ABC");
    H.Keys.Type("1234567").Enter();
    EXPECT_EQ(LineInput(Ctx(), 1, 1, 5, ""), "34567");
    EXPECT_EQ(H.Row(1, 1, 6), std::string("34567") + char(219));
}

}  // namespace
}  // namespace teskalo::test
