/*
 * Checks the keys that change the sending speed and the element ratios, first as bare calls, then
 * inside keyboard mode. CwControlKey changes the setting and recomputes the keyer's tick counts;
 * its result goes to ShowCwControlChange, which draws the change. A dot is 300 / speed ticks and a
 * dash DashNumerator / speed. Keyboard mode tests script their keys before the call, because the
 * mode runs until a leaving key or throws when the script ends.
 */
#include "keyer/cw_controls.h"

#include <gtest/gtest.h>

#include "app/cw_keyboard_mode.h"
#include "app/keyer_display.h"
#include "keyer/cw_timing.h"
#include "message_fixture.h"

namespace teskalo::test {
namespace {

using key::kCtrlF2;
using key::kCtrlF3;

using CwControlsTest = MessageFixture;

// Ctrl-PgUp and Ctrl-PgDn move by 10 and stop at 60 and 20, so 51 gives 60. Ctrl-Right and
// Ctrl-Left move by 2 and do nothing at 60 and 20, yet 59 gives 61 and 21 gives 19.
TEST_F(CwControlsTest, SpeedKeysStepWithinTheLimitsAndShowInTheHeader) {
    struct Case {
        int From;
        uint8_t Key;
        int To;
    };
    const Case cases[] = {
        {50, key::kCtrlPgUp, 60},  {51, key::kCtrlPgUp, 60},  {45, key::kCtrlPgUp, 55},
        {30, key::kCtrlPgDn, 20},  {35, key::kCtrlPgDn, 25},  {29, key::kCtrlPgDn, 20},
        {60, key::kCtrlRight, 60}, {20, key::kCtrlLeft, 20},  {59, key::kCtrlRight, 61},
        {21, key::kCtrlLeft, 19},  {32, key::kCtrlRight, 34}, {32, key::kCtrlLeft, 30},
    };
    for (const Case& c : cases) {
        Ctx().Station.CwSpeed = static_cast<uint8_t>(c.From);
        // Dummy counts expose a missing recomputation even where the speed stays the same: at 60
        // the dot must still become 300 / 60 = 5.
        K().Timing = CwTiming{1, 1, 1, 1};
        H.Keys.Type("XY");  // type-ahead, discarded by the recomputation
        // The header's row 5 lies above this window, so drawing must leave the window for a moment
        // and then restore it with its cursor.
        Ctx().Con.Window(2, 10, 60, 17);
        Ctx().Con.GotoXY(14, 3);
        ShowCwControlChange(Ctx(), CwControlKey(Ctx(), c.Key));
        EXPECT_EQ(Ctx().Station.CwSpeed, c.To) << c.From;
        EXPECT_EQ(K().Timing.DotTicks, 300 / c.To);
        EXPECT_EQ(K().Timing.DashTicks, 900 / c.To);
        EXPECT_FALSE(H.Keys.KeyPressed());
        EXPECT_EQ(H.Row(5, 47, 49), std::to_string(c.To) + " ");
        EXPECT_EQ(H.AttrAt(47, 5), 4 * 16 + 15);
        EXPECT_EQ(Ctx().Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
        EXPECT_EQ(Ctx().Con.WhereX(), 14);
        EXPECT_EQ(Ctx().Con.WhereY(), 3);
    }
}

TEST_F(CwControlsTest, DotDashRatioStopsAtItsEndsAndShowsTheRatio) {
    Ctx().Con.Window(2, 10, 60, 17);
    Ctx().Con.TextBackground(2);
    K().DashNumerator = 1450;
    ShowCwControlChange(Ctx(), CwControlKey(Ctx(), key::kCtrlF1));
    EXPECT_EQ(K().DashNumerator, 1500);
    ShowCwControlChange(Ctx(), CwControlKey(Ctx(), key::kCtrlF1));
    EXPECT_EQ(K().DashNumerator, 1500);
    EXPECT_EQ(H.Row(22, 35, 60), " Dot / dash ratio    :    ");
    EXPECT_EQ(H.Row(23, 35, 52), "          1 : 5.00");
    EXPECT_EQ(H.AttrAt(35, 23), 6 * 16 + 15);
    // The speed is 32 here, so the dash is 1500 / 32 = 46 ticks; the ratio shown is 1500 / 300 =
    // 5.00.
    EXPECT_EQ(K().Timing.DashTicks, 1500 / 32);

    K().DashNumerator = 650;
    ShowCwControlChange(Ctx(), CwControlKey(Ctx(), kCtrlF2));
    ShowCwControlChange(Ctx(), CwControlKey(Ctx(), kCtrlF2));
    EXPECT_EQ(K().DashNumerator, 600);
    EXPECT_EQ(H.Row(23, 49, 52), "2.00");
    // The caller's window and colours come back.
    EXPECT_EQ(Ctx().Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(Ctx().Con.TextAttr() >> 4, 2);
}

TEST_F(CwControlsTest, DotSpaceRatioMovesInExactTenths) {
    const char* shown[] = {"0.90", "0.80", "0.70", "0.60", "0.60"};
    for (const char* s : shown) {
        ShowCwControlChange(Ctx(), CwControlKey(Ctx(), key::kCtrlF4));
        EXPECT_EQ(H.Row(25, 49, 52), s);
    }
    EXPECT_EQ(H.Row(24, 35, 56), " Dot / space ratio   :");
    EXPECT_EQ(H.AttrAt(35, 25), 7 * 16 + 15);
    // This compares doubles exactly: taking 0.1 from 1.0 four times in plain floating point would
    // end slightly above 0.6.
    EXPECT_EQ(K().GapFactor, 0.6);
    EXPECT_EQ(K().Timing.ElementGapTicks, 4);  // 0.6 * 200 / 32 = 3.75
    // Nine presses go from 0.6 to 1.5, and the other three must leave it there.
    for (int i = 0; i < 12; ++i) ShowCwControlChange(Ctx(), CwControlKey(Ctx(), kCtrlF3));
    EXPECT_EQ(K().GapFactor, 1.5);
    EXPECT_EQ(H.Row(25, 49, 52), "1.50");
}

// CwControlKey alone moves the speed from 32 to 42 and the dot to 300 / 42 = 7 ticks; drawing is
// left to ShowCwControlChange.
TEST_F(CwControlsTest, WithoutShowNothingIsWritten) {
    CwControlKey(Ctx(), key::kCtrlPgUp);
    EXPECT_EQ(Ctx().Station.CwSpeed, 42);
    EXPECT_EQ(H.Row(5, 47, 49), "   ");
    EXPECT_EQ(K().Timing.DotTicks, 300 / 42);
}

// Keyboard mode.

using CwKeyboardModeTest = MessageFixture;

TEST_F(CwKeyboardModeTest, SendsWhatIsTypedAndLeavesWithAltK) {
    H.Keys.Type("a.b,/?=").Ext(key::kAltK);
    CwKeyboardMode(Ctx());
    EXPECT_EQ(Queue(), " AB/?=");  // the abort on entry leaves a space
    Drain();
    EXPECT_EQ(Sent(), "AB/?=");
    EXPECT_EQ(Ctx().Popups.Depth(), 0u);
    EXPECT_EQ(Ctx().Con.GetCursorShape(), CursorShape::Underline);
}

TEST_F(CwKeyboardModeTest, ShowsTheStatusBoxWhileSending) {
    Ctx().Con.Window(2, 10, 60, 17);
    H.Keys.Type("E");  // the script runs out inside the mode
    // The exception ends the mode without a leaving key, so the box and the hidden cursor are
    // still there to examine.
    EXPECT_THROW(CwKeyboardMode(Ctx()), ScriptExhausted);
    EXPECT_EQ(H.CharAt(23, 20), 0xC9);
    EXPECT_EQ(H.CharAt(41, 22), 0xBC);
    EXPECT_EQ(H.Row(21, 26, 38), "CW = KEYBOARD");
    EXPECT_EQ(H.AttrAt(26, 21), 139);
    EXPECT_EQ(Ctx().Con.GetCursorShape(), CursorShape::Hidden);
}

TEST_F(CwKeyboardModeTest, EscStopsPendingTextAndKeepsTheMode) {
    H.Keys.Type("TTT");
    H.Keys.Esc();
    H.Keys.Type("E").Ext(key::kAltX);
    // On leaving, the cursor follows InsertMode: a block here, an underline in the test that does
    // not set the flag.
    Ctx().Entry.InsertMode = true;
    CwKeyboardMode(Ctx());
    EXPECT_EQ(Queue(), " E");
    EXPECT_TRUE(K().CqLoopPaused);
    EXPECT_EQ(Ctx().Con.GetCursorShape(), CursorShape::Block);
}

TEST_F(CwKeyboardModeTest, FunctionKeysSendTheKeyboardTexts) {
    struct Case {
        uint8_t Key;
        const char* Number;
        const char* Queue;
    };
    // Entering the mode aborts what the previous case queued and leaves one space, hence the
    // leading space. Insert replaces that too, so its text starts with the plus sign; it also
    // keeps the space inside the call, which F5 takes out.
    const Case cases[] = {
        {key::kF1, "   7", " CQ TEST  QA1AB  QA1AB"},  // no CQ mark
        {key::kF1 + 1, "   7", " 5NN 007 "},
        {key::kF1 + 1, "", " 5NN  "},
        {key::kF1 + 2, "   7", " TU  QA1AB"},
        {key::kF1 + 4, "   7", " QB2CD"},
        {key::kInsert, "  12", "+QB2 CD 5NN -012 "},
        {key::kCtrlF1, "   7", " "},  // the ratio keys do nothing here
    };
    Qso().Call = "QB2 CD";
    for (const Case& c : cases) {
        Qso().Number = c.Number;
        H.Keys.Ext(c.Key).Ext(key::kAltK);
        CwKeyboardMode(Ctx());
        EXPECT_EQ(Queue(), c.Queue) << int(c.Key);
    }
    EXPECT_EQ(K().DashNumerator, 900);
}

TEST_F(CwKeyboardModeTest, SpeedKeysChangeTheSpeedAndTheHeaderShowsIt) {
    // Each recomputation discards the type-ahead: the keys come one by one.
    H.Keys.Ext(key::kCtrlPgUp).Pause(1).Ext(key::kCtrlLeft).Pause(1).Type("e").Ext(key::kAltK);
    CwKeyboardMode(Ctx());
    EXPECT_EQ(Ctx().Station.CwSpeed, 40);
    EXPECT_EQ(K().Timing.DotTicks, 300 / 40);
    EXPECT_EQ(H.Row(5, 47, 59), "40 WPM       ");
    EXPECT_EQ(Queue(), " E");  // the keys after the speed keys are still sent
    EXPECT_EQ(Ctx().Popups.Depth(), 0u);
}

}  // namespace
}  // namespace teskalo::test
