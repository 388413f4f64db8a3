/*
 * Checks the repeating CQ call from the command that switches it on to the keyed signal.
 * ToggleCqLoop() sets the pause and the timer, clock ticks count the timer up, and the call is
 * queued once it passes the pause; the end of the call starts the count again. Messages sent by
 * function key share that queue and can pause or resume the loop.
 */
#include "keyer/cq_loop.h"

#include <gtest/gtest.h>

#include "app/keyer_display.h"
#include "keyer/fkey_messages.h"
#include "message_fixture.h"

namespace teskalo::test {
namespace {

using CqLoopTest = MessageFixture;

// Header row 8 behind "F1 LOOP   :  " (header window column 46 = screen column 47).
std::string LoopState(const Harness& h) {
    return h.Row(8, 47, 56);
}

TEST_F(CqLoopTest, TheCommandSetsThePauseAndShowsTheState) {
    struct Case {
        const char* Argument;
        int32_t Delay;
        const char* Shown;
    };
    // At most two digits count, at 18 ticks a second: 5 gives 90, and 123 gives 12 x 18 = 216.
    // Without a number above 0 the pause is 60 ticks, shown as 3 sec.
    const Case cases[] = {
        {"", 60, "ON 3 sec. "},   {"5", 90, "ON 5 sec. "},    {"0", 60, "ON 3 sec. "},
        {"AB", 60, "ON 3 sec. "}, {"123", 216, "ON 12 sec."}, {"-5", 60, "ON 3 sec. "},
    };
    for (const Case& c : cases) {
        H.Screen.Fill(Cell{});
        K().CqLoopPaused = true;
        ShowCqLoopState(Ctx(), ToggleCqLoop(Ctx(), c.Argument));
        EXPECT_TRUE(K().CqLoopEnabled) << c.Argument;
        EXPECT_FALSE(K().CqLoopPaused);
        EXPECT_EQ(K().CqDelay, c.Delay) << c.Argument;
        // Starting five ticks short of the pause brings the first call soon after switching on.
        EXPECT_EQ(K().CqTimer, c.Delay - 5);
        EXPECT_EQ(LoopState(H), c.Shown) << c.Argument;
        EXPECT_EQ(H.AttrAt(47, 8), 4 * 16 + 15);

        ShowCqLoopState(Ctx(), ToggleCqLoop(Ctx(), c.Argument));  // and off again
        EXPECT_FALSE(K().CqLoopEnabled);
        EXPECT_EQ(K().CqTimer, c.Delay - 5);
        EXPECT_EQ(LoopState(H), "OFF       ");
    }
    EXPECT_EQ(Ctx().Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(Ctx().Con.TextAttr() >> 4, 2);
}

TEST_F(CqLoopTest, RepeatsFromTheEndOfEachCall) {
    ToggleCqLoop(Ctx(), "5");
    // The timer starts at 85, and 85 + 6 = 91 is the first value past 90.
    EXPECT_EQ(ClockTicksUntilCq(100), 6);
    Drain();  // the mark went out with the last step
    EXPECT_EQ(Sent(), "CQ TEST QA1AB QA1AB");
    EXPECT_EQ(ClockTicksUntilCq(200), 91);
    Drain();
    // A message queued after the mark holds the next call back until it is sent.
    Ctx().Station.FKeyMessages[6] = "RST?";
    // 880 keyer ticks are 80 clock ticks, short of the 91, so F7 comes before the next call.
    Tick(11 * 80);
    Line.clear();
    SendFKey(Ctx(), key::kF1 + 6);  // F7 pauses the loop
    Drain();
    EXPECT_EQ(ClockTicksUntilCq(300), -1);
    SendFKey(Ctx(), key::kF1);  // resumes
    Drain();
    EXPECT_EQ(ClockTicksUntilCq(200), 91);
}

TEST_F(CqLoopTest, AccelerationInTheCqCallStaysForTheNextMessage) {
    Ctx().Station.CwAcceleration = 10;
    Ctx().Station.FKeyMessages[0] = "+CQ";
    Ctx().Station.FKeyMessages[3].assign(1, 'T');
    SendFKey(Ctx(), key::kF1);
    Drain();
    Line.clear();
    SendFKey(Ctx(), key::kF1 + 3);
    Drain();
    // The one mark is the dash of the T. Its length shows the speed left by the + in the CQ call,
    // as this message has none.
    EXPECT_EQ(Marks(), std::vector<int>{21});
}

}  // namespace
}  // namespace teskalo::test
