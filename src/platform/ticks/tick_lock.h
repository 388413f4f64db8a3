#pragma once
// "Ticks held off": the one mutex that the tick holds for the whole of each
// step and the main loop holds (TickGuard) around every shared update. While
// the tick thread runs, taking it first brings the ticks that only count up to
// now, and giving it back wakes the thread when the change needs a tick sooner
// than the one it sleeps to (see TickPacer). Without a thread it is a plain
// mutex, so tests run the ticks by hand as before.

#include <mutex>

namespace teskalo {

class TickPacer;

class TickLock {
  public:
    void lock();
    void unlock();
    bool try_lock();

    // The tick thread's own side: the bare mutex, taken without the catch-up.
    std::mutex& Native() { return mutex_; }
    // Called with Native() held; null detaches.
    void Attach(TickPacer* pacer) { pacer_ = pacer; }

  private:
    std::mutex mutex_;
    TickPacer* pacer_ = nullptr;  // read and written only with mutex_ held
};

}  // namespace teskalo
