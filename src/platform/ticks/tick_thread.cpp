#include "platform/ticks/tick_thread.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <cerrno>
#include <chrono>

namespace teskalo {
namespace {

timespec FromNanos(int64_t ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / kNanosPerSecond);
    ts.tv_nsec = static_cast<long>(ns % kNanosPerSecond);
    return ts;
}

void SleepUntil(int64_t deadline) {
    timespec wake = FromNanos(deadline);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        // A signal: sleep on to the same deadline.
    }
}

// libstdc++ waits for a steady_clock time point with pthread_cond_clockwait
// on CLOCK_MONOTONIC, the clock of the deadlines.
std::chrono::steady_clock::time_point SteadyTime(int64_t ns) {
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
}

bool AskRealTime() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

}  // namespace

void TickThread::Start(TickLock& lock, const TickClient& client, LatenessLog* lateness) {
    if (Running()) return;
    MonotonicClock& clock = SystemMonotonicClock::Instance();
    std::lock_guard<std::mutex> guard(lock.Native());
    lock_ = &lock;
    pacer_ = std::make_unique<TickPacer>(client, clock, clock.NowNanos(), lateness);
    lock.Attach(pacer_.get());
    stop_ = false;
    thread_ = std::thread(&TickThread::Run, this);
    pthread_setname_np(thread_.native_handle(), "tick");
}

void TickThread::Stop() {
    if (!Running()) return;
    {
        std::lock_guard<std::mutex> guard(lock_->Native());
        stop_ = true;
        pacer_->WakeUp().notify_one();
    }
    thread_.join();
    // The counts stay as they are now: the ticks that only counted since the
    // last catch-up run before the guard becomes a plain mutex again.
    std::lock_guard<std::mutex> guard(lock_->Native());
    pacer_->OnMainLock();
    lock_->Attach(nullptr);
}

void TickThread::Run() {
    realTime_.store(AskRealTime());
    std::unique_lock<std::mutex> guard(lock_->Native());
    while (!stop_) {
        const int64_t wake = pacer_->RunDue();
        if (pacer_->Keying()) {
            guard.unlock();
            SleepUntil(wake);
            guard.lock();
        } else {
            pacer_->WakeUp().wait_until(guard, SteadyTime(wake));
        }
    }
}

}  // namespace teskalo
