// The voice keyer's transmitter side on the ticks: PTT up a lead before the
// sound and down a tail after it, the CW key line untouched meanwhile, the
// stop key ending both at once, CW and voice taking turns, and the spoken CQ
// loop repeating with its pause.

#include "keyer/voice_keyer.h"

#include <gtest/gtest.h>

#include "keyer/send_queue.h"
#include "keyer_fixture.h"

namespace teskalo::test {
namespace {

// One tick as the tests see it: the lines after it and whether the sound plays.
struct TickSeen {
    bool Rts, Dtr, Sound;
};

class VoiceKeyer : public KeyerFixture {
  protected:
    VoiceKeyer() {
        Ctx().Voice = &Player;
        K().Voice.Enabled = true;
    }

    std::vector<TickSeen> Ticks(int n) {
        std::vector<TickSeen> seen;
        for (int i = 0; i < n; ++i) {
            KeyerTick(TickViewOf(Ctx()));
            seen.push_back({Regs.Bit(kCom1, kRtsBit), Regs.Bit(kCom1, kDtrBit), Player.Playing()});
            Player.Advance();
        }
        return seen;
    }

    void Start(bool cqCall = false) {
        StartVoiceMessage(Ctx(), std::make_shared<const VoiceClip>(VoiceClip{8000, {1, 2, 3}}),
                          cqCall);
    }

    FakeVoicePlayer Player;
};

template <typename F>
int FirstTick(const std::vector<TickSeen>& seen, F f, int from = 0) {
    for (int i = from; i < static_cast<int>(seen.size()); ++i)
        if (f(seen[static_cast<size_t>(i)])) return i;
    return -1;
}

TEST_F(VoiceKeyer, PttLeadsAndTrailsTheSoundOnItsLineAlone) {
    struct Case {
        const char* Name;
        PttLine Line;
        int LeadMs, TailMs;
        int LeadTicks, TailTicks;  // 4.99 ms each, rounded up; a tail of 0 is the next tick
    } cases[] = {
        {"defaults on RTS", PttLine::Rts, 50, 20, 11, 5},
        {"DTR, long lead, no tail", PttLine::Dtr, 100, 0, 21, 1},
        {"no lead", PttLine::Rts, 0, 45, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        K().Voice.Line = c.Line;
        K().Voice.LeadTicks = TicksForMillis(c.LeadMs);
        K().Voice.TailTicks = TicksForMillis(c.TailMs);
        Start();
        const std::vector<TickSeen> seen = Ticks(200);
        const auto ptt = [&](const TickSeen& t) { return c.Line == PttLine::Rts ? t.Rts : t.Dtr; };
        const auto other = [&](const TickSeen& t) {
            return c.Line == PttLine::Rts ? t.Dtr : t.Rts;
        };
        const int up = FirstTick(seen, ptt);
        const int sound = FirstTick(seen, [](const TickSeen& t) { return t.Sound; });
        const int silent = FirstTick(
            seen, [](const TickSeen& t) { return !t.Sound; }, sound);
        const int down = FirstTick(
            seen, [&](const TickSeen& t) { return !ptt(t); }, up);
        ASSERT_GE(up, 0);
        EXPECT_EQ(sound - up, c.LeadTicks);
        EXPECT_EQ(silent - sound, Player.Length);
        EXPECT_EQ(down - silent, c.TailTicks);
        for (const TickSeen& t : seen) EXPECT_FALSE(other(t)) << "the other line moved";
        EXPECT_EQ(FirstTick(seen, ptt, down), -1) << "PTT up again";
        EXPECT_FALSE(VoiceBusy(K()));
    }
}

TEST_F(VoiceKeyer, StopKeyHalfWayReleasesPttAndStopsTheSoundAtOnce) {
    Start();
    Ticks(30);
    ASSERT_TRUE(Player.Playing());
    ASSERT_TRUE(Regs.Bit(kCom1, kRtsBit));
    EXPECT_TRUE(StopKeyPressed(Ctx()));
    EXPECT_FALSE(Regs.Bit(kCom1, kRtsBit));
    EXPECT_EQ(Player.Stops, 1);
    EXPECT_FALSE(Player.Playing());
    for (const TickSeen& t : Ticks(50)) EXPECT_FALSE(t.Rts || t.Dtr || t.Sound);
    EXPECT_EQ(Player.Plays, 1);
}

TEST_F(VoiceKeyer, APortChangedDuringAMessageTakesPttDownOnTheOldPort) {
    Start();
    Ticks(30);
    ASSERT_TRUE(Regs.Bit(kCom1, kRtsBit));
    SelectSerialPort(Ctx(), 2);
    EXPECT_FALSE(Regs.Bit(kCom1, kRtsBit));
    EXPECT_FALSE(Player.Playing());
    for (const TickSeen& t : Ticks(100)) EXPECT_FALSE(t.Sound);
    EXPECT_FALSE(Regs.Bit(kCom2, kRtsBit));
}

TEST_F(VoiceKeyer, CwWaitsForTheMessageAndTheMessageForTheCw) {
    Start();
    Ticks(20);  // on the air
    AppendToQueue(Ctx(), "E");
    std::vector<TickSeen> seen = Ticks(200);
    const int pttDown = FirstTick(seen, [](const TickSeen& t) { return !t.Rts; });
    const int keyDown = FirstTick(seen, [](const TickSeen& t) { return t.Dtr; });
    ASSERT_GE(pttDown, 0);
    EXPECT_GE(keyDown, pttDown) << "CW keyed during the message";
    for (const TickSeen& t : seen) EXPECT_FALSE(t.Rts && t.Dtr);
    // A message asked for while CW goes out waits until the key line is up.
    AppendToQueue(Ctx(), "TEST");
    Ticks(5);
    Start();
    seen = Ticks(2000);
    const int lastKey = [&] {
        int last = -1;
        for (int i = 0; i < static_cast<int>(seen.size()); ++i)
            if (seen[static_cast<size_t>(i)].Dtr) last = i;
        return last;
    }();
    const int pttUp = FirstTick(seen, [](const TickSeen& t) { return t.Rts; });
    EXPECT_GT(pttUp, lastKey) << "PTT up during CW";
}

TEST_F(VoiceKeyer, DtrPttInAPhoneModeKeysNoCw) {
    K().Voice.Line = PttLine::Dtr;
    K().Voice.CwOff = true;
    AppendToQueue(Ctx(), "TEST");
    for (const TickSeen& t : Ticks(500)) EXPECT_FALSE(t.Dtr);
    EXPECT_TRUE(K().CwSendQueue.Empty());
}

TEST_F(VoiceKeyer, SpokenCqLoopRepeatsAfterItsPauseAndStopsOnEsc) {
    K().CqLoopEnabled = true;
    K().CqDelay = 18;  // one second of clock ticks
    K().CqTimer = K().CqDelay - 5;
    K().Voice.CqLoopSpoken = true;
    std::vector<TickSeen> seen = Ticks(11 * 120);
    EXPECT_GE(Player.Plays, 3);
    // The pause counts from the end of the call: PTT down to PTT up again
    // about 19 clock ticks (11 ticks each).
    const int down = FirstTick(
        seen, [](const TickSeen& t) { return !t.Rts; },
        FirstTick(seen, [](const TickSeen& t) { return t.Rts; }));
    const int again = FirstTick(
        seen, [](const TickSeen& t) { return t.Rts; }, down);
    EXPECT_NEAR(again - down, 19 * 11, 11);
    EXPECT_TRUE(StopKeyPressed(Ctx()));
    EXPECT_TRUE(K().CqLoopPaused);
    for (const TickSeen& t : Ticks(11 * 60)) EXPECT_FALSE(t.Rts || t.Sound);
}

}  // namespace
}  // namespace teskalo::test
