#pragma once
// The keys read from the terminal that the program has not taken yet. While
// the screen cannot be shown (the terminal is smaller than 80 x 25) they are
// held back, as the operator cannot see what they would do, and delivered in
// order once it is shown again; only Esc goes at once to the stop hook, so
// that it still stops the transmitter.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "platform/keys/keyboard.h"

namespace teskalo {

class TypeAhead {
  public:
    // As many keys as a PC's keyboard buffer and more; further ones are lost.
    static constexpr size_t kCapacity = 64;

    // Called for Esc while the screen is hidden (the app stops the sending).
    void SetStopHook(std::function<void()> hook) { stopHook_ = std::move(hook); }

    // A key as it arrived; `screenHidden` while the terminal is too small.
    void Add(PcKey key, bool screenHidden);
    // True when a key can be taken now.
    bool Ready(bool screenHidden) const { return !screenHidden && !keys_.empty(); }
    // The oldest key, or nothing while the screen is hidden or none waits.
    std::optional<PcKey> Take(bool screenHidden);

  private:
    std::deque<PcKey> keys_;
    std::function<void()> stopHook_;
};

}  // namespace teskalo
