#pragma once
// When each tick runs. The ticks are numbered from an origin on the monotonic
// clock: tick n is due at origin + (n + 1) x 5957/1193182 s, exactly, over any
// run. While something is keyed every tick runs at its deadline. While
// nothing is, a tick only counts (the sequencer has nothing to do, the clock
// tick adds to its counters), so such ticks are left to run late, all at once:
// when the first tick comes that does something that shows (the clock's text
// changes, a CQ call starts), or when the main loop takes the guard, which
// then finds every count as it would be had each tick run on time. The tick
// thread sleeps in between.
//
// No thread here: the tick thread calls RunDue and sleeps until the deadline
// it returns; tests call it by hand on a clock of their own.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <vector>

#include "platform/ticks/monotonic_clock.h"
#include "platform/ticks/tick_rate.h"

namespace teskalo {

inline constexpr int64_t kNanosPerSecond = 1000000000;
// One tick, 5957/1193182 s, in nanoseconds (for estimates; deadlines are exact).
inline constexpr double kTickNanos =
    static_cast<double>(kTimerDivisor) * static_cast<double>(kNanosPerSecond) / kTimerHz;
// A keyer this many ticks behind its schedule, or more, has been held up (the
// process was stopped): the lost time is dropped rather than keyed in a burst.
inline constexpr uint64_t kMostTicksBehind = 5;

// Deadlines of the ticks counted from an origin.
class TickSchedule {
  public:
    explicit TickSchedule(int64_t originNanos) : origin_(originNanos) {}
    // Deadline of tick n (from 0): origin + (n + 1) x the period, exactly.
    int64_t Deadline(uint64_t n) const;
    // How many ticks are due at `nowNanos` (deadline at or before it).
    uint64_t DueAt(int64_t nowNanos) const;

  private:
    int64_t origin_;
};

// What the ticks do. Every call is made with the guard held.
struct TickClient {
    // One tick.
    void (*Tick)(void* arg) = nullptr;
    // True while a tick would only count: nothing is keyed. Null: never idle.
    bool (*Idle)(void* arg) = nullptr;
    // While idle: which of the coming ticks (1 = the next, due in
    // `nanosToNext`, which may be 0 or less when it is overdue) is the first
    // that does more than count and so must run on its deadline.
    uint64_t (*TicksToEvent)(void* arg, int64_t nanosToNext) = nullptr;
    void* Arg = nullptr;
};

// Lateness of each tick that ran on its deadline after a sleep, in
// nanoseconds, for measurements. Sized before the thread starts; ticks beyond
// the capacity are not noted.
struct LatenessLog {
    explicit LatenessLog(size_t capacity) : Nanos(capacity) {}
    std::vector<int64_t> Nanos;
    std::atomic<size_t> Count{0};
};

class TickPacer {
  public:
    TickPacer(const TickClient& client, MonotonicClock& clock, int64_t originNanos,
              LatenessLog* lateness = nullptr);

    // Tick thread: runs the ticks due now and returns the deadline to sleep to,
    // the first tick that must run on time. A tick late by jitter is caught
    // up; while something is keyed and kMostTicksBehind or more are due, all
    // but the last are dropped.
    int64_t RunDue();
    // True when the last RunDue left something keyed: sleep to the next tick.
    bool Keying() const { return keying_; }

    // The main loop took the guard: the ticks that only count are run up to
    // now, so that it sees every count as it is. A tick that starts keying
    // (a CQ call) is left to the tick thread, as is everything after it.
    void OnMainLock();
    // The main loop is about to give the guard back: when what it changed
    // needs a tick before the one the thread sleeps to (a message queued, the
    // CQ loop switched on), the thread is woken.
    void OnMainUnlock();
    // What the sleeping tick thread waits on, with the guard's mutex.
    std::condition_variable& WakeUp() { return wakeUp_; }

    uint64_t TicksRun() const { return ticksRun_; }
    uint64_t TicksDropped() const { return ticksDropped_; }
    uint64_t Nudges() const { return nudges_; }  // times the main loop woke the thread

  private:
    bool ClientIdle() const { return client_.Idle && client_.Idle(client_.Arg); }
    void RunNext();
    int64_t NextWake(int64_t now) const;
    void NoteLateness(int64_t now);

    TickClient client_;
    MonotonicClock& clock_;
    TickSchedule schedule_;
    LatenessLog* lateness_;
    uint64_t next_ = 0;  // the first tick not yet run or dropped
    int64_t plannedWake_ = 0;
    bool keying_ = true;
    uint64_t ticksRun_ = 0, ticksDropped_ = 0, nudges_ = 0;
    std::condition_variable wakeUp_;
};

}  // namespace teskalo
