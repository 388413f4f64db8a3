#pragma once
// The thread of a link to an outside device (rig, rotator): it runs one body
// that sleeps only in Wait(), so that Wake() makes it act on a request at once
// and Stop() ends it without waiting out a poll interval. The wake is an
// eventfd, so that the tick, which may not lock, can wake the thread too
// (WakeFd, written by PttWish::Set).

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace teskalo {

class LinkThread {
  public:
    LinkThread();
    ~LinkThread();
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
    // The descriptor a write of 8 bytes to wakes the thread; -1 when the
    // system gave none (then Wait only times out, in slices of 5 ms, so
    // Stop still ends it soon).
    int WakeFd() const { return fd_; }

  private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace teskalo
