#pragma once
// The tick thread: runs a TickPacer on the system's monotonic clock. While
// something is keyed it sleeps from tick to tick on absolute deadlines
// (clock_nanosleep, TIMER_ABSTIME), so nothing drifts; while nothing is, it
// sleeps on the guard's condition variable until the next tick that must run
// on time, or until the main loop wakes it. The thread asks for SCHED_FIFO and
// goes on without it when refused.

#include <atomic>
#include <memory>
#include <thread>

#include "platform/ticks/tick_lock.h"
#include "platform/ticks/tick_pacer.h"

namespace teskalo {

class TickThread {
  public:
    TickThread() = default;
    ~TickThread() { Stop(); }
    TickThread(const TickThread&) = delete;
    TickThread& operator=(const TickThread&) = delete;

    // Starts the thread on `lock` (the guard the client's state lives under),
    // with the first tick due one period from now; does nothing when it
    // already runs.
    void Start(TickLock& lock, const TickClient& client, LatenessLog* lateness = nullptr);
    // Stops and joins it; safe when it never started or already stopped.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // True when the system granted real-time priority (valid once started).
    bool RealTime() const { return realTime_.load(); }
    // Ticks run and dropped so far (take the guard to read them while it runs).
    uint64_t TicksRun() const { return pacer_ ? pacer_->TicksRun() : 0; }
    uint64_t TicksDropped() const { return pacer_ ? pacer_->TicksDropped() : 0; }

  private:
    void Run();

    TickLock* lock_ = nullptr;
    std::unique_ptr<TickPacer> pacer_;
    bool stop_ = false;  // with the guard's mutex held
    std::atomic<bool> realTime_{false};
    std::thread thread_;
};

}  // namespace teskalo
