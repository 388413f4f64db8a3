#pragma once
// PTT through the rig: the tick cannot call the rig link (a CAT command
// waits on the rig), so it only states its wish here, lock-free, and wakes
// the link's thread through an eventfd; that thread sends the command and
// tells back, as lock-free, what the rig was last set to.

#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace teskalo {

struct PttWish {
    // What the voice keyer wants: set by the tick, read by the link.
    std::atomic<bool> On{false};
    // The rig confirmed PTT on (the last command it took was "on").
    std::atomic<bool> Confirmed{false};
    // The link thread's wake descriptor; -1: the link finds the wish at its next poll.
    int WakeFd = -1;

    // Never blocks or allocates: the tick calls it.
    void Set(bool on) {
        if (On.exchange(on) == on || WakeFd < 0) return;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(WakeFd, &one, sizeof one);
    }
};

}  // namespace teskalo
