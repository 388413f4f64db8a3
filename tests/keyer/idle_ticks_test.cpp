// The keyer on a sleeping tick thread against the keyer run on every tick: the
// thread is simulated on a fake monotonic clock (woken 30 us late each time),
// the reference runs KeyerTick on every deadline. Counts, CQ calls and every
// key-down must come out the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "keyer/keyer_step.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"
#include "platform/ticks/tick_pacer.h"
#include "support/harness.h"
#include "support/keyer_fakes.h"

namespace teskalo::test {
namespace {

constexpr int64_t kOrigin = 5000000000;  // monotonic start, 5 s
constexpr int64_t kMs = 1000000;
constexpr int64_t kLateNanos = 30000;

// A context whose key line shows as its sidetone: on for every key-down step.
struct Station {
    Station() { H.Ctx.Tone = &Tone; }
    void SetWall(int64_t monoNanos) { H.Time.Micros = WallStart + (monoNanos - kOrigin) / 1000; }
    std::string ClockRow() const { return H.Row(1, 71, 78); }

    Harness H;
    RecordingSpeaker Tone;
    int64_t WallStart = H.Time.Micros;
    std::vector<uint64_t> KeyDowns;  // tick numbers on which the key went down
    uint64_t TicksRun = 0;
};

// Runs one tick and notes a key-down by its tick number.
void TickAndNote(Station& s) {
    const bool wasDown = s.Tone.On;
    KeyerTick(TickViewOf(s.H.Ctx));
    if (s.Tone.On && !wasDown) s.KeyDowns.push_back(s.TicksRun);
    ++s.TicksRun;
}

class FakeMonotonicClock : public MonotonicClock {
  public:
    explicit FakeMonotonicClock(Station& s) : station_(s) {}
    int64_t NowNanos() override { return Nanos; }
    void Set(int64_t nanos) {
        Nanos = nanos;
        station_.SetWall(nanos);
    }
    int64_t Nanos = kOrigin;

  private:
    Station& station_;
};

class IdleTicksTest : public ::testing::Test {
  protected:
    IdleTicksTest() {
        TickClient client = Keyer;
        client.Arg = this;
        client.Tick = [](void* a) { static_cast<IdleTicksTest*>(a)->Tick(); };
        client.Idle = [](void* a) {
            auto& t = *static_cast<IdleTicksTest*>(a);
            return t.Keyer.Idle(t.Keyer.Arg);
        };
        client.TicksToEvent = [](void* a, int64_t nanos) {
            auto& t = *static_cast<IdleTicksTest*>(a);
            return t.Keyer.TicksToEvent(t.Keyer.Arg, nanos);
        };
        Pacer = std::make_unique<TickPacer>(client, Clock, kOrigin);
        std::lock_guard<std::mutex> thread(Sleepy.H.Ctx.TickMutex.Native());
        Sleepy.H.Ctx.TickMutex.Attach(Pacer.get());
        nextWake_ = Pacer->RunDue();
    }
    ~IdleTicksTest() override {
        std::lock_guard<std::mutex> thread(Sleepy.H.Ctx.TickMutex.Native());
        Sleepy.H.Ctx.TickMutex.Attach(nullptr);
    }

    // A key-down must come on its own deadline, never from a catch-up.
    void Tick() {
        const int64_t late = Clock.Nanos - Schedule.Deadline(Sleepy.TicksRun);
        const size_t downs = Sleepy.KeyDowns.size();
        TickAndNote(Sleepy);
        if (Sleepy.KeyDowns.size() > downs) MostLateKeyDown = std::max(MostLateKeyDown, late);
    }

    // Both keyers up to `t` (nanoseconds after the start): the thread wakes
    // where RunDue asked it to, the reference ticks on every deadline.
    void RunUntil(int64_t t) {
        t += kOrigin;
        while (nextWake_ <= t) {
            Clock.Set(std::max(nextWake_ + kLateNanos, Clock.Nanos));
            nextWake_ = Pacer->RunDue();
            ++Wakes;
        }
        Clock.Set(t);
        while (Schedule.Deadline(Every.TicksRun) <= t) {
            Every.SetWall(Schedule.Deadline(Every.TicksRun));
            TickAndNote(Every);
        }
        Every.SetWall(t);
    }

    // The same main-loop change on both; a thread woken by it runs at once.
    void OnBoth(const std::function<void(Context&)>& change) {
        const uint64_t nudges = Pacer->Nudges();
        change(Sleepy.H.Ctx);
        change(Every.H.Ctx);
        if (Pacer->Nudges() == nudges) return;
        Clock.Set(Clock.Nanos + kLateNanos);
        nextWake_ = Pacer->RunDue();
        ++Wakes;
    }

    uint32_t WorkedTime(Context& ctx) {
        TickGuard guard(ctx.TickMutex);
        return ctx.Keyer.ActiveWorkedTime;
    }

    Station Sleepy, Every;
    TickView SleepyTick = TickViewOf(Sleepy.H.Ctx);
    TickClient Keyer = KeyerTickClient(SleepyTick);
    FakeMonotonicClock Clock{Sleepy};
    TickSchedule Schedule{kOrigin};
    std::unique_ptr<TickPacer> Pacer;
    int Wakes = 0;
    int64_t MostLateKeyDown = 0;

  private:
    int64_t nextWake_ = 0;
};

TEST_F(IdleTicksTest, AMinuteIdleCountsEveryClockTickWithAboutOneWakeASecond) {
    for (int64_t t = 0; t < 60000 * kMs; t += 7300 * kMs) {
        RunUntil(t);
        // The main loop reads the counts whenever it likes (the statistics).
        EXPECT_EQ(WorkedTime(Sleepy.H.Ctx), Every.H.Ctx.Keyer.ActiveWorkedTime) << t;
    }
    RunUntil(60000 * kMs);
    EXPECT_EQ(Sleepy.ClockRow(), Every.ClockRow());  // the thread showed every change
    EXPECT_EQ(WorkedTime(Sleepy.H.Ctx), Every.H.Ctx.Keyer.ActiveWorkedTime);
    EXPECT_EQ(Every.H.Ctx.Keyer.ActiveWorkedTime, 1092u);  // 60 s at 18.2 clock ticks a second
    EXPECT_EQ(Sleepy.H.Ctx.Keyer.TickDivider, Every.H.Ctx.Keyer.TickDivider);
    EXPECT_GE(Wakes, 58);  // once for every change of the clock's text
    EXPECT_LE(Wakes, 62);
}

TEST_F(IdleTicksTest, CqCallsAndTheirPausesComeOnTheSameTicks) {
    OnBoth([](Context& ctx) {
        TickGuard guard(ctx.TickMutex);
        ctx.Station.FKeyMessages[0] = "TE";
        ctx.Keyer.CqLoopEnabled = true;
        ctx.Keyer.CqDelay = 30;
        ctx.Keyer.CqTimer = 25;  // as the CQCQ command leaves it
    });
    RunUntil(20000 * kMs);
    EXPECT_GE(Every.KeyDowns.size(), 12u);  // six calls of two elements
    EXPECT_EQ(Sleepy.KeyDowns, Every.KeyDowns);
    EXPECT_LE(MostLateKeyDown, kLateNanos);
    TickGuard guard(Sleepy.H.Ctx.TickMutex);
    EXPECT_EQ(Sleepy.H.Ctx.Keyer.CqTimer, Every.H.Ctx.Keyer.CqTimer);
}

TEST_F(IdleTicksTest, AMessageQueuedAfterTenSecondsIdleStartsOnTheNextStep) {
    const int64_t queued = 10000 * kMs + 1234567;  // between two ticks, mid-sleep
    RunUntil(queued);
    OnBoth([](Context& ctx) { AppendToQueue(ctx, "EE TEST"); });
    RunUntil(queued + 3000 * kMs);
    ASSERT_EQ(Every.KeyDowns.size(), 8u);
    EXPECT_EQ(Sleepy.KeyDowns, Every.KeyDowns);
    EXPECT_LE(MostLateKeyDown, kLateNanos);
    // The first key-down: the first sequencer step after the key (not the clock's tick).
    const int64_t first = Schedule.Deadline(Sleepy.KeyDowns[0]) - kOrigin;
    EXPECT_GT(first, queued);
    EXPECT_LE(first - queued, static_cast<int64_t>(2 * kTickNanos) + 1);
}

}  // namespace
}  // namespace teskalo::test
