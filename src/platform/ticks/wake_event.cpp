#include "platform/ticks/wake_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace teskalo {

WakeEvent::WakeEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent() {
    if (fd_ >= 0) ::close(fd_);
}

void WakeEvent::Signal() {
    if (fd_ < 0) return;
    const uint64_t one = 1;
    // Only a counter at its limit refuses, and then the waiter is woken anyway.
    if (::write(fd_, &one, sizeof one) < 0) return;
}

bool WakeEvent::Clear() {
    uint64_t count = 0;
    return fd_ >= 0 && ::read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
}

}  // namespace teskalo
