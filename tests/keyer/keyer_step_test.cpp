/*
 * Measures Morse timing in keyer steps and checks what may change or interrupt it. Send queues a
 * text, steps until the queue is empty and returns how long the key line stayed down or up, so
 * expectations can be written as runs. Tests that must stop in mid-element fill the queue and call
 * KeyerStep themselves. Send resets the element position but not the timing, so a speed changed by
 * one text carries over to the next.
 */
#include <gtest/gtest.h>

#include "keyer/cw_timing.h"
#include "keyer/expand_macro.h"
#include "keyer/keyer_fixture.h"
#include "keyer/send_queue.h"

namespace teskalo::test {
namespace {

constexpr bool D = true, U = false;

// Expected tick counts at one speed. Gap and Letter are the stored values, which are shorter than
// the silences measured on the line.
struct SpeedCase {
    int Speed;
    uint16_t Dot, Dash, Gap, Letter;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// beside the fixture's.
class KeyerTimingTable : public KeyerFixture, public ::testing::WithParamInterface<SpeedCase> {};

// "AA": dot, element gap, dash, letter gap, dot, element gap, dash, in steps.
TEST_P(KeyerTimingTable, StepCountsAndKeyLineFollowTheSpeed) {
    const SpeedCase& c = GetParam();
    RecomputeTiming(Ctx(), c.Speed);
    const CwTiming& t = K().Timing;
    EXPECT_EQ(t.DotTicks, c.Dot);
    EXPECT_EQ(t.DashTicks, c.Dash);
    EXPECT_EQ(t.ElementGapTicks, c.Gap);
    EXPECT_EQ(t.LetterGapTicks, c.Letter);
    // The line stays up longer than the stored gaps, by 2 steps between elements and 3 between
    // letters: at speed 32, 6 + 2 = 8 and 28 + 3 = 31.
    int e = c.Gap + 2, l = c.Letter + 3;
    EXPECT_EQ(Send("AA"),
              (Runs{{D, c.Dot}, {U, e}, {D, c.Dash}, {U, l}, {D, c.Dot}, {U, e}, {D, c.Dash}}));
}

// The dashes fit 900 / speed and the dots a third of that, both cut to whole ticks: at speed 40,
// 22.5 gives 22 and 7.5 gives 7.
INSTANTIATE_TEST_SUITE_P(Speeds, KeyerTimingTable,
                         ::testing::Values(SpeedCase{20, 15, 45, 10, 45},
                                           SpeedCase{32, 9, 28, 6, 28}, SpeedCase{40, 7, 22, 5, 22},
                                           SpeedCase{60, 5, 15, 3, 15}));

using KeyerStepTest = KeyerFixture;

TEST_F(KeyerStepTest, SpeedZeroIsTakenAsThirtyTwo) {
    CwTiming t = TimingForSpeed(0, 900, 1.0);
    EXPECT_EQ(t.DotTicks, 9);
    EXPECT_EQ(t.DashTicks, 28);
}

TEST_F(KeyerStepTest, WordSpaceAddsAnElementGap) {
    // The letter gap of 31 and a further 6 + 2 make the 39 steps of silence.
    EXPECT_EQ(Send("E E"), (Runs{{D, 9}, {U, 39}, {D, 9}}));
}

TEST_F(KeyerStepTest, DroppedCharacterCostsOneStep) {
    // The full stop is not sent, but taking it off the queue lengthens the letter gap between A
    // and B to 31 + 1 = 32.
    EXPECT_EQ(Send("A.B"), (Runs{{D, 9},
                                 {U, 8},
                                 {D, 28},
                                 {U, 32},
                                 {D, 28},
                                 {U, 8},
                                 {D, 9},
                                 {U, 8},
                                 {D, 9},
                                 {U, 8},
                                 {D, 9}}));
}

TEST_F(KeyerStepTest, EqualsSignHasSixElements) {
    EXPECT_EQ(Send("="), (Runs{{D, 28},
                               {U, 8},
                               {D, 28},
                               {U, 8},
                               {D, 9},
                               {U, 8},
                               {D, 9},
                               {U, 8},
                               {D, 28},
                               {U, 8},
                               {D, 28}}));
}

TEST_F(KeyerStepTest, LowerCaseIsSentAsUpperCase) {
    EXPECT_EQ(Send("abc/?"), Send("ABC/?"));
}

TEST_F(KeyerStepTest, EmptyQueueLeavesTheLineAlone) {
    int writes = Regs.Writes;
    for (int i = 0; i < 50; ++i) KeyerStep(TickViewOf(Ctx()));
    // The count must stand still, so an idle step may not even rewrite the line's present state.
    EXPECT_EQ(Regs.Writes, writes);
    EXPECT_FALSE(Tone.On);
}

// CALL and the space at speed 42 (dot 7, dash 21, gap 5), TU at 32 again.
TEST_F(KeyerStepTest, AccelerationAppliesBetweenPlusAndMinus) {
    Ctx().Station.CwAcceleration = 10;
    Runs runs = Send("+CALL -TU");
    // The "+" step, then C and its letter gap at 42.
    Runs head(runs.begin(), runs.begin() + 9);
    // Nine runs: the plus, C's seven marks and gaps, and the letter gap. The gaps are 5 + 2 = 7
    // and 21 + 3 = 24.
    EXPECT_EQ(head,
              (Runs{{U, 1}, {D, 21}, {U, 7}, {D, 7}, {U, 7}, {D, 21}, {U, 7}, {D, 7}, {U, 24}}));
    // L's letter gap and the space at 42, the "-" step, then T and U at 32.
    Runs tail(runs.end() - 8, runs.end());
    // Send joins neighbouring key-up steps into one run, so the letter gap (24), the space (7) and
    // the minus (1) appear as a single 32.
    EXPECT_EQ(
        tail,
        (Runs{{U, 21 + 3 + 5 + 2 + 1}, {D, 28}, {U, 31}, {D, 9}, {U, 8}, {D, 9}, {U, 8}, {D, 28}}));
    EXPECT_EQ(K().Timing.DotTicks, 9);
}

// The operator types on while an exchange with "+" and "-" goes out: the
// timing changes in the tick must not discard those keys.
TEST_F(KeyerStepTest, TimingChangesInTheTickKeepTheTypeAhead) {
    H.Keys.Ext(key::kF1).Type("Z");
    K().CwSendQueue = "+E-";
    for (int i = 0; i < 40; ++i) KeyerStep(TickViewOf(Ctx()));
    EXPECT_EQ(K().Timing.DotTicks, 9);  // back to speed 32 after the "-"
    EXPECT_EQ(H.Keys.Read(), Ext(key::kF1));
    EXPECT_EQ(H.Keys.Read(), Char('Z'));
}

TEST_F(KeyerStepTest, AbortAfterPlusKeepsTheAcceleratedTiming) {
    Ctx().Station.CwAcceleration = 10;
    K().CwSendQueue = "+EEE-";
    // The first step takes the plus and the second starts a dot, so the abort comes with the key
    // down.
    KeyerStep(TickViewOf(Ctx()));
    KeyerStep(TickViewOf(Ctx()));
    ASSERT_TRUE(KeyIsDown());
    AbortSending(Ctx());
    EXPECT_FALSE(KeyIsDown());
    EXPECT_FALSE(Tone.On);
    // An abort leaves one space queued, unlike StopSending, after which the queue is empty.
    EXPECT_EQ(K().CwSendQueue, " ");
    EXPECT_TRUE(K().CqLoopPaused);
    // The minus was discarded with the rest, so nothing restored speed 32 and the dot is still 7
    // steps, not 9.
    EXPECT_EQ(Send("E"), (Runs{{D, 7}}));
}

TEST_F(KeyerStepTest, StopAndReplaceRestartCleanly) {
    K().CwSendQueue = "TT";
    for (int i = 0; i < 5; ++i) KeyerStep(TickViewOf(Ctx()));
    ReplaceQueue(Ctx(), "E");
    EXPECT_FALSE(KeyIsDown());
    EXPECT_FALSE(Tone.On);
    // This has to be checked before Send, which sets the counter to 0 itself and would hide a
    // missing reset.
    EXPECT_EQ(K().ElementCounter, 0);
    EXPECT_EQ(Send("E"), (Runs{{D, 9}}));
    K().CwSendQueue = "T";
    KeyerStep(TickViewOf(Ctx()));
    StopSending(Ctx());
    EXPECT_FALSE(KeyIsDown());
    EXPECT_TRUE(K().CwSendQueue.Empty());
}

TEST_F(KeyerStepTest, SidetoneFollowsTheKey) {
    K().CwSendQueue = "E";
    KeyerStep(TickViewOf(Ctx()));
    EXPECT_TRUE(Tone.On);
    EXPECT_EQ(Tone.Hz, 500);
    // The dot's first step has already run, so these nine make ten: nine with the key down and one
    // with it up.
    for (int i = 0; i < 9; ++i) KeyerStep(TickViewOf(Ctx()));
    EXPECT_FALSE(Tone.On);

    K().SidetoneHz = 18;  // too low: no tone
    ReplaceQueue(Ctx(), "E");
    KeyerStep(TickViewOf(Ctx()));
    EXPECT_FALSE(Tone.On);
    EXPECT_TRUE(KeyIsDown());

    // The pitch goes back to 500 so that SidetoneOn alone keeps the speaker quiet.
    K().SidetoneHz = 500;
    K().SidetoneOn = false;
    Tone.Starts = 0;
    Send("E");
    EXPECT_EQ(Tone.Starts, 0);
}

TEST_F(KeyerStepTest, MacrosAreRemovedUntilTheyAreDefined) {
    EXPECT_EQ(Send("%1E"), (Runs{{U, 1}, {D, 9}}));  // the "%" step, then E
    // A percent sign at the very end has no character after it and must still come off in one
    // step.
    K().CwSendQueue = "%";
    KeyerStep(TickViewOf(Ctx()));
    EXPECT_TRUE(K().CwSendQueue.Empty());
}

TEST_F(KeyerStepTest, QueueFrontReplacementKeepsTheRestAndTheCapacity) {
    K().CwSendQueue = "%1AB";
    // The number says how many characters to take from the front; the new text may be longer (2
    // become 6) or shorter (6 become 1).
    ReplaceQueueFront(K(), 2, "QA1XYZ");
    EXPECT_EQ(K().CwSendQueue, "QA1XYZAB");
    ReplaceQueueFront(K(), 6, "Q");
    EXPECT_EQ(K().CwSendQueue, "QAB");
    std::string nearlyFull(254, 'E');
    nearlyFull.push_back('%');  // not operator+: GCC 12 warns falsely on it at -O2
    K().CwSendQueue = nearlyFull;
    // Taking 1 from 255 and adding 2 would make 256, one over the limit. The new text at the front
    // is kept whole and the length stops at 255.
    ReplaceQueueFront(K(), 1, "TT");
    EXPECT_EQ(K().CwSendQueue.Size(), 255u);
    EXPECT_EQ(K().CwSendQueue.View().substr(0, 2), "TT");
}

TEST_F(KeyerStepTest, FullQueueRefusesMore) {
    std::string full(255, 'E');
    K().CwSendQueue = full;
    AppendToQueue(Ctx(), "T");
    EXPECT_EQ(K().CwSendQueue, full);
    K().CwSendQueue = std::string(250, 'E');
    // Text that fits in part is cut, not refused: 255 - 250 = 5, so five of the eight characters
    // go in.
    AppendToQueue(Ctx(), "TTTTTTTT");
    EXPECT_EQ(K().CwSendQueue, std::string(250, 'E') + "TTTTT");
}

}  // namespace
}  // namespace teskalo::test
