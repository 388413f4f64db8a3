/*
 * Counts ticks against exact deadlines and decides which to run, drop or leave for later. RunDue
 * and OnMainLock both advance next_ by calling the client, while NextWake turns the client's
 * forecast into the deadline kept in plannedWake_. OnMainUnlock compares against that deadline to
 * see whether the sleeper must be woken. This state is not atomic, so callers need the guard held.
 */
#include "platform/ticks/tick_pacer.h"

#include <algorithm>

namespace teskalo {
namespace {

// 5957 x 10^9 / 1193182 ns: a whole tick count of the timer's rate at a time
// takes exactly this many whole seconds.
constexpr int64_t kScaledPeriod = kTimerDivisor * kNanosPerSecond;
constexpr int64_t kFloorTickNanos = kScaledPeriod / kTimerHz;

}  // namespace

int64_t TickSchedule::Deadline(uint64_t n) const {
    // Split so that no product overflows: r x 5957 x 10^9 stays below 2^63.
    const int64_t ticks = static_cast<int64_t>(n) + 1;
    const int64_t whole = ticks / kTimerHz, rest = ticks % kTimerHz;
    return origin_ + whole * kScaledPeriod + rest * kScaledPeriod / kTimerHz;
}

uint64_t TickSchedule::DueAt(int64_t nowNanos) const {
    if (nowNanos < Deadline(0)) return 0;
    // The floor period is a shade short, so this is at most a tick or two high.
    uint64_t due = static_cast<uint64_t>((nowNanos - origin_) / kFloorTickNanos);
    while (due > 0 && Deadline(due - 1) > nowNanos) --due;
    while (Deadline(due) <= nowNanos) ++due;
    return due;
}

TickPacer::TickPacer(const TickClient& client, MonotonicClock& clock, int64_t originNanos,
                     LatenessLog* lateness)
    : client_(client), clock_(clock), schedule_(originNanos), lateness_(lateness) {
    plannedWake_ = schedule_.Deadline(0);
}

void TickPacer::RunNext() {
    client_.Tick(client_.Arg);
    ++next_;
    ++ticksRun_;
}

int64_t TickPacer::RunDue() {
    const int64_t now = clock_.NowNanos();
    if (now >= plannedWake_) NoteLateness(now - plannedWake_);
    const uint64_t due = schedule_.DueAt(now);
    while (next_ < due) {
        // With next_ at 10 and 15 ticks due, ticks 10 to 13 are dropped and 14 runs; with 14 due,
        // all four run. The test is repeated for each tick because a tick may start keying halfway
        // through an idle backlog, which otherwise runs in full.
        if (due - next_ >= kMostTicksBehind && !ClientIdle()) {
            ticksDropped_ += due - 1 - next_;
            next_ = due - 1;
        }
        RunNext();
    }
    keying_ = !ClientIdle();
    plannedWake_ = NextWake(now);
    return plannedWake_;
}

int64_t TickPacer::NextWake(int64_t now) const {
    const int64_t nextDeadline = schedule_.Deadline(next_);
    if (!ClientIdle() || !client_.TicksToEvent) return nextDeadline;
    const uint64_t ahead =
        std::max<uint64_t>(1, client_.TicksToEvent(client_.Arg, nextDeadline - now));
    // With next_ at 20, a forecast of 3 gives the deadline of tick 22. The minimum of 1 keeps a
    // forecast of 0 from pointing before next_.
    return schedule_.Deadline(next_ + ahead - 1);
}

void TickPacer::OnMainLock() {
    const uint64_t due = schedule_.DueAt(clock_.NowNanos());
    while (next_ < due && ClientIdle()) RunNext();
}

void TickPacer::OnMainUnlock() {
    const int64_t wake = NextWake(clock_.NowNanos());
    // A later need takes no nudge: the thread wakes at the earlier time and plans again.
    if (wake >= plannedWake_) return;
    plannedWake_ = wake;
    ++nudges_;
    wakeUp_.notify_one();
}

void TickPacer::NoteLateness(int64_t nanos) {
    if (!lateness_) return;
    size_t i = lateness_->Count.load(std::memory_order_relaxed);
    if (i >= lateness_->Nanos.size()) return;
    lateness_->Nanos[i] = nanos;
    // The entry is written before the count is released, so a reader that acquires Count finds the
    // entries below it filled.
    lateness_->Count.store(i + 1, std::memory_order_release);
}

}  // namespace teskalo
