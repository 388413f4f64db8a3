#pragma once
// The periodic tick: a thread that calls a function at 1193182/5957 Hz, the
// PC timer's rate with the divisor 5957. Deadlines are absolute
// (CLOCK_MONOTONIC) and each is the previous one plus the period, so nothing
// drifts; a late tick is caught up at once, never skipped. The thread asks for
// SCHED_FIFO and goes on without it when refused.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace teskalo {

// Lateness of each tick behind its deadline, in nanoseconds, for measurements.
// The buffer is sized before the thread starts; ticks beyond it are not noted.
struct LatenessLog {
    explicit LatenessLog(size_t capacity) : Nanos(capacity) {}
    std::vector<int64_t> Nanos;
    std::atomic<size_t> Count{0};
};

class TickThread {
  public:
    using TickFunction = void (*)(void* arg);

    TickThread() = default;
    ~TickThread() { Stop(); }
    TickThread(const TickThread&) = delete;
    TickThread& operator=(const TickThread&) = delete;

    // Starts the thread; does nothing when it already runs.
    void Start(TickFunction tick, void* arg, LatenessLog* lateness = nullptr);
    // Stops and joins it; safe when it never started or already stopped.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // True when the system granted real-time priority (valid once started).
    bool RealTime() const { return realTime_.load(); }

  private:
    void Run();

    TickFunction tick_ = nullptr;
    void* arg_ = nullptr;
    LatenessLog* lateness_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<bool> realTime_{false};
    std::thread thread_;
};

}  // namespace teskalo
#include "platform/tick_rate.h"
