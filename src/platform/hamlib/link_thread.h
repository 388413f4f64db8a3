#pragma once
// The thread of a link to an outside device (rig, rotator): it runs one body
// that sleeps only in Wait(), so that Wake() makes it act on a request at once
// and Stop() ends it without waiting out a poll interval.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace teskalo {

class LinkThread {
  public:
    LinkThread() = default;
    ~LinkThread() { Stop(); }
    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    // Runs `body` on a thread of its own named `name` (at most 15 characters,
    // what /proc and top show for it); does nothing when one runs already.
    void Start(const char* name, std::function<void()> body);
    // Sets the stop flag, wakes the body and joins it. The body returns at its
    // next Wait(), so the join lasts at most as long as the device call in
    // progress. Safe when never started or already stopped.
    void Stop();
    // Cuts the current or the next Wait() short.
    void Wake();
    // Sleeps up to `span`, less when woken; false once Stop() was called.
    bool Wait(std::chrono::milliseconds span);
    bool Stopping() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool woken_ = false;
    std::thread thread_;
};

}  // namespace teskalo
