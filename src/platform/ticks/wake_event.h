#pragma once
// An event one thread signals and another waits for in poll(2) beside its
// other descriptors (an eventfd). Signal never blocks and never allocates, so
// the tick may call it.

namespace teskalo {

class WakeEvent {
  public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    void Signal();
    // Takes back every signal so far; true when there was one.
    bool Clear();
    // The descriptor to poll for POLLIN; -1 when the system gave none (then
    // Signal does nothing and a waiter must not count on it).
    int Fd() const { return fd_; }

  private:
    int fd_ = -1;
};

}  // namespace teskalo
