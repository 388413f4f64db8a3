#include "platform/ticks/tick_pacer.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/ticks/tick_lock.h"

namespace teskalo {
namespace {

constexpr int64_t kOrigin = 1000000000;  // an arbitrary monotonic start, 1 s

class FakeMonotonicClock : public MonotonicClock {
  public:
    int64_t Nanos = kOrigin;
    int64_t NowNanos() override { return Nanos; }
};

// A client that keys while `Keying` is set, notes every tick it ran and asks
// to be woken `EventIn` ticks ahead while idle. `StartKeyingAt` (a tick
// number) makes that tick start keying, as a CQ call does.
struct FakeClient {
    bool Keying = false;
    uint64_t EventIn = 50;
    uint64_t Ticks = 0;
    uint64_t StartKeyingAt = UINT64_MAX;

    TickClient Client() {
        TickClient c;
        c.Tick = [](void* a) {
            auto& f = *static_cast<FakeClient*>(a);
            if (f.Ticks++ == f.StartKeyingAt) f.Keying = true;
        };
        c.Idle = [](void* a) { return !static_cast<FakeClient*>(a)->Keying; };
        c.TicksToEvent = [](void* a, int64_t) { return static_cast<FakeClient*>(a)->EventIn; };
        c.Arg = this;
        return c;
    }
};

TEST(TickSchedule, DeadlinesAreExactOverAnyRunAndDueAtInvertsThem) {
    TickSchedule s(kOrigin);
    // 1193182 ticks take exactly 5957 s.
    EXPECT_EQ(s.Deadline(1193182 - 1), kOrigin + 5957 * kNanosPerSecond);
    EXPECT_EQ(s.Deadline(1000 * 1193182ULL - 1), kOrigin + 1000 * 5957 * kNanosPerSecond);
    EXPECT_EQ(s.Deadline(0), kOrigin + 4992532);  // 5957/1193182 s, rounded down
    for (uint64_t n : {0ULL, 1ULL, 10ULL, 1193181ULL, 1193182ULL, 987654321ULL}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(s.DueAt(s.Deadline(n)), n + 1);
        EXPECT_EQ(s.DueAt(s.Deadline(n) - 1), n);
    }
    EXPECT_EQ(s.DueAt(kOrigin - 5 * kNanosPerSecond), 0u);
}

class TickPacerTest : public ::testing::Test {
  protected:
    FakeMonotonicClock Clock;
    FakeClient Fake;
    TickPacer Pacer{Fake.Client(), Clock, kOrigin};
    TickSchedule Schedule{kOrigin};
};

TEST_F(TickPacerTest, WhileKeyingEveryTickRunsOnItsDeadlineAndJitterIsCaughtUp) {
    Fake.Keying = true;
    EXPECT_EQ(Pacer.RunDue(), Schedule.Deadline(0));  // nothing due yet
    EXPECT_EQ(Fake.Ticks, 0u);
    Clock.Nanos = Schedule.Deadline(0) + 40000;  // woken 40 us late
    EXPECT_EQ(Pacer.RunDue(), Schedule.Deadline(1));
    EXPECT_EQ(Fake.Ticks, 1u);
    Clock.Nanos = Schedule.Deadline(kMostTicksBehind - 1);  // held up by a few ticks
    EXPECT_EQ(Pacer.RunDue(), Schedule.Deadline(kMostTicksBehind));
    EXPECT_EQ(Fake.Ticks, kMostTicksBehind);
    EXPECT_EQ(Pacer.TicksDropped(), 0u);
    EXPECT_TRUE(Pacer.Keying());
}

TEST_F(TickPacerTest, AStoppedProcessDropsTheLostTimeInsteadOfKeyingABurst) {
    Fake.Keying = true;
    Clock.Nanos = Schedule.Deadline(0);
    Pacer.RunDue();
    Clock.Nanos = Schedule.Deadline(2000);  // ten seconds stopped (SIGSTOP, SIGCONT)
    EXPECT_EQ(Pacer.RunDue(), Schedule.Deadline(2001));
    EXPECT_EQ(Fake.Ticks, 2u);  // the one before and the one now, no burst
    EXPECT_EQ(Pacer.TicksDropped(), 1999u);
    // From there on every tick on its own deadline again.
    Clock.Nanos = Schedule.Deadline(2001);
    Pacer.RunDue();
    EXPECT_EQ(Fake.Ticks, 3u);
}

TEST_F(TickPacerTest, IdleTicksWaitForTheEventAndThenAllRun) {
    Fake.EventIn = 180;
    EXPECT_EQ(Pacer.RunDue(), Schedule.Deadline(179));
    EXPECT_FALSE(Pacer.Keying());
    Clock.Nanos = Schedule.Deadline(179) + 25000;
    Pacer.RunDue();
    EXPECT_EQ(Fake.Ticks, 180u);  // every tick ran, none dropped
    EXPECT_EQ(Pacer.TicksDropped(), 0u);
}

TEST_F(TickPacerTest, LateIdleTicksAllRunButKeyingThatStartsAmongThemDropsTheRest) {
    // Stopped for ten seconds while idle; the CQ call was due after one.
    Fake.EventIn = 200;
    Fake.StartKeyingAt = 199;
    Pacer.RunDue();
    Clock.Nanos = Schedule.Deadline(1999);
    Pacer.RunDue();
    EXPECT_EQ(Fake.Ticks, 201u);  // the 200 that counted, then the call's first, now
    EXPECT_EQ(Pacer.TicksDropped(), 1799u);
    EXPECT_TRUE(Pacer.Keying());
}

TEST_F(TickPacerTest, TheMainLoopsGuardCatchesUpIdleTicksAndWakesTheThreadWhenNeeded) {
    TickLock lock;
    {
        std::lock_guard<std::mutex> thread(lock.Native());
        lock.Attach(&Pacer);
        Pacer.RunDue();  // the thread goes to sleep until tick 50
    }
    Clock.Nanos = Schedule.Deadline(19) + 1000;
    {
        std::lock_guard<TickLock> guard(lock);
        EXPECT_EQ(Fake.Ticks, 20u);  // the main loop sees every count as it is now
    }
    EXPECT_EQ(Pacer.Nudges(), 0u);  // nothing changed: the thread sleeps on
    {
        std::lock_guard<TickLock> guard(lock);
        Fake.Keying = true;  // a message queued
    }
    EXPECT_EQ(Pacer.Nudges(), 1u);
    // Woken, the thread sleeps to the next tick and keys from there.
    EXPECT_EQ(Pacer.RunDue(), Schedule.Deadline(20));
    {
        std::lock_guard<TickLock> guard(lock);
        Clock.Nanos = Schedule.Deadline(30);
    }
    EXPECT_EQ(Fake.Ticks, 20u);  // while keying only the thread runs ticks
    EXPECT_EQ(Pacer.Nudges(), 1u);
    std::lock_guard<std::mutex> thread(lock.Native());
    lock.Attach(nullptr);
}

}  // namespace
}  // namespace teskalo
