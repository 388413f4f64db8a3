/*
 * Drives the keyer and the clock by hand, one tick at a time, and checks the state they share in
 * the context. KeyerStep advances the sending of the queue, ClockTick runs the CQ timer, the
 * worked time and the clock in the top row, and KeyerTick divides its calls between the two. The
 * 0xFF mark at the end of a message links them: when the keyer reaches it, the CQ timer starts
 * again from 0.
 */
#include <gtest/gtest.h>

#include "keyer/keyer_fixture.h"
#include "keyer/ticks.h"
#include "screen/clock_text.h"

namespace teskalo::test {
namespace {

using ClockTickTest = KeyerFixture;

TEST_F(ClockTickTest, EndMarkResetsCqTimerEvenWithTheLoopOff) {
    K().CqTimer = 50;
    K().CwSendQueue = "\xFF";
    KeyerStep(TickViewOf(Ctx()));
    EXPECT_EQ(K().CqTimer, 0);
    EXPECT_TRUE(K().CwSendQueue.Empty());
}

TEST_F(ClockTickTest, CqRepeatsOnThe91stClockTickAfterTheMark) {
    Ctx().Station.FKeyMessages[0] = "CQ QA1AB";
    K().CqLoopEnabled = true;
    K().CqDelay = 90;
    // Without the reset by the mark, a timer at 40 would bring the CQ on the 51st tick. From 0, 90
    // ticks only reach the delay, and the 91st passes it.
    K().CqTimer = 40;
    K().CwSendQueue = "\xFF";
    KeyerStep(TickViewOf(Ctx()));
    for (int i = 0; i < 90; ++i) ClockTick(TickViewOf(Ctx()));
    EXPECT_TRUE(K().CwSendQueue.Empty());
    ClockTick(TickViewOf(Ctx()));
    EXPECT_EQ(K().CwSendQueue, "CQ QA1AB\xFF");
    EXPECT_FALSE(K().CqLoopPaused);
}

TEST_F(ClockTickTest, CqWaitsForAnEmptyQueueAndNotWhilePaused) {
    Ctx().Station.FKeyMessages[0] = "CQ";
    K().CqLoopEnabled = true;
    K().CqDelay = 90;
    K().CwSendQueue = "E";
    // 100 ticks take the timer past the delay of 90 while the queue is busy, so the CQ goes out on
    // the first tick after it empties.
    for (int i = 0; i < 100; ++i) ClockTick(TickViewOf(Ctx()));
    EXPECT_EQ(K().CwSendQueue, "E");
    K().CwSendQueue = "";
    ClockTick(TickViewOf(Ctx()));
    EXPECT_EQ(K().CwSendQueue, "CQ\xFF");

    K().CwSendQueue = "";
    K().CqLoopPaused = true;
    // The timer is far past the delay and the queue is empty, so only the pause holds the CQ back.
    K().CqTimer = 200;
    ClockTick(TickViewOf(Ctx()));
    EXPECT_TRUE(K().CwSendQueue.Empty());
}

TEST_F(ClockTickTest, TopRowClockEverySixthTickKeepsTheColours) {
    H.Time.Set(2024, 5, 1, 12, 34, 56);
    // Screen.Set counts from 0 and the harness reads from 1, so columns 70 to 77 here are 71 to 78
    // below.
    for (int c = 70; c < 78; ++c) H.Screen.Set(c, 0, Cell{'#', 0x35});
    for (int i = 0; i < 5; ++i) ClockTick(TickViewOf(Ctx()));
    EXPECT_EQ(H.Row(1, 71, 78), "########");
    ClockTick(TickViewOf(Ctx()));
    const std::string first = "12:34:56";  // exact to the second
    EXPECT_EQ(H.Row(1, 71, 78), first);
    for (int c = 71; c <= 78; ++c) EXPECT_EQ(H.AttrAt(c, 1), 0x35);
    EXPECT_EQ(H.CharAt(70, 1), ' ');
    EXPECT_EQ(H.CharAt(79, 1), ' ');
    H.Time.Set(2024, 5, 1, 12, 35, 0);
    // The count starts again after a redraw, so the new time must wait for the twelfth tick.
    for (int i = 0; i < 5; ++i) ClockTick(TickViewOf(Ctx()));
    EXPECT_EQ(H.Row(1, 71, 78), first);
    ClockTick(TickViewOf(Ctx()));
    EXPECT_EQ(H.Row(1, 71, 78), "12:35:00");
}

TEST_F(ClockTickTest, OperatingTimeCountsOnlyWhileCounting) {
    K().ActiveWorkedTime = 100;
    ClockTick(TickViewOf(Ctx()));
    K().ActiveTimeCounting = false;
    ClockTick(TickViewOf(Ctx()));
    EXPECT_EQ(K().ActiveWorkedTime, 101u);
}

TEST_F(ClockTickTest, TenOfElevenTicksStepTheSequencer) {
    K().CwSendQueue = std::string(20, 'T');
    // 22 ticks are two rounds of eleven: two go to the clock, 20 to the sequencer, and the divider
    // ends at 0.
    for (int i = 0; i < 22; ++i) KeyerTick(TickViewOf(Ctx()));
    EXPECT_EQ(K().ActiveWorkedTime, 2u);
    EXPECT_EQ(K().ElementCounter, 20);  // 20 steps into the first dash
    EXPECT_EQ(K().TickDivider, 0);
}

TEST_F(ClockTickTest, InstallResetsTheTickStateAndRemoveIsSafeTwice) {
    RemoveTicks(Ctx());  // never started
    // A speed of 0 must still give a usable dot length, 9 ticks as checked below.
    Ctx().Station.CwSpeed = 0;
    K().CqLoopEnabled = true;
    K().SidetoneHz = 800;
    InstallTicks(Ctx());
    RemoveTicks(Ctx());
    RemoveTicks(Ctx());
    EXPECT_FALSE(K().CqLoopEnabled);
    EXPECT_EQ(K().SidetoneHz, 500);
    EXPECT_EQ(K().Timing.DotTicks, 9);
}

}  // namespace
}  // namespace teskalo::test
