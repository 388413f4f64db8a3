/*
 * Calls a tick function from its own thread at a fixed average rate. Start stores the callback
 * before creating the thread, and Run then sleeps to absolute deadlines on the monotonic clock
 * until Stop sets the flag and joins. Each deadline is computed from the previous one, not from
 * the wake-up time, so a late tick does not delay those after it.
 */
#include "platform/tick_thread.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <cerrno>

namespace teskalo {
namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
// The period 5957/1193182 s as whole nanoseconds plus a remainder carried in
// units of 1/1193182 ns, so that the deadlines stay exact over any run.
constexpr int64_t kPeriodScaled = kTimerDivisor * kNanosPerSecond;
// 4992532 ns with remainder 683176: the second tick brings the carry to 1366352, which adds one
// nanosecond and leaves 173170.
constexpr int64_t kPeriodNanos = kPeriodScaled / kTimerHz;
constexpr int64_t kPeriodRemainder = kPeriodScaled % kTimerHz;

int64_t ToNanos(const timespec& ts) {
    return static_cast<int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

timespec FromNanos(int64_t ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / kNanosPerSecond);
    ts.tv_nsec = static_cast<long>(ns % kNanosPerSecond);
    return ts;
}

int64_t Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ToNanos(ts);
}

bool AskRealTime() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

}  // namespace

void TickThread::Start(TickFunction tick, void* arg, LatenessLog* lateness) {
    if (Running()) return;
    tick_ = tick;
    arg_ = arg;
    lateness_ = lateness;
    stop_.store(false);
    thread_ = std::thread(&TickThread::Run, this);
}

// The flag is read only between ticks, so one more tick may run before the join returns.
void TickThread::Stop() {
    if (!Running()) return;
    stop_.store(true);
    thread_.join();
}

void TickThread::Run() {
    realTime_.store(AskRealTime());
    int64_t deadline = Now() + kPeriodNanos;
    int64_t carry = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
        timespec wake = FromNanos(deadline);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
            // A signal: sleep on to the same deadline.
        }
        if (lateness_) {
            size_t i = lateness_->Count.load(std::memory_order_relaxed);
            if (i < lateness_->Nanos.size()) {
                lateness_->Nanos[i] = Now() - deadline;
                // Released after the entry is written, so a reader that acquires Count sees
                // complete entries below it.
                lateness_->Count.store(i + 1, std::memory_order_release);
            }
        }
        tick_(arg_);
        deadline += kPeriodNanos;
        carry += kPeriodRemainder;
        if (carry >= kTimerHz) {
            carry -= kTimerHz;
            ++deadline;
        }
    }
}

}  // namespace teskalo
