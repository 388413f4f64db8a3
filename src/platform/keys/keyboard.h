#pragma once
// The keyboard as the program reads it: one whole key at a time, a character
// code or an extended key's PC scan code. The real keyboard decodes terminal
// sequences; tests script keys. Every screen reads its keys here, so the stop
// key (Esc, and Ctrl-G, which arrives as Esc) is seen here before any screen.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/keys/key_codes.h"

namespace teskalo {

// A decoded key: a character code, or an extended key's scan code.
struct PcKey {
    bool Extended = false;
    uint8_t Code = 0;
    bool operator==(const PcKey&) const = default;
};

inline constexpr PcKey Char(uint8_t c) {
    return PcKey{false, c};
}
inline constexpr PcKey Ext(uint8_t scan) {
    return PcKey{true, scan};
}

// The PC keyboard's two-byte form of a key, as the key tables give it: the
// character code and 0, or 0 and the scan code of an extended key. The one
// place a key is flattened; everything else reads PcKey.
inline constexpr std::array<uint8_t, 2> TwoByteForm(PcKey k) {
    return k.Extended ? std::array<uint8_t, 2>{0, k.Code} : std::array<uint8_t, 2>{k.Code, 0};
}

class Keyboard {
  public:
    virtual ~Keyboard() = default;

    // Waits for a key and returns it. A stop key goes to the stop-key hook
    // first, whichever screen reads it.
    PcKey Read();
    // True when a key is waiting.
    bool KeyPressed();
    // Discards every waiting key (a stop key among them still stops).
    void FlushKeys();

    // What the stop key does wherever it is read: end the sending. The hook
    // returns true when something was being sent (or the CQ loop was running)
    // and it stopped that. None: the stop key is an ordinary key.
    void SetStopKeyHook(std::function<bool()> hook) { stopKeyHook_ = std::move(hook); }
    // True when the last key read was a stop key that stopped the sending: a
    // screen that leaves on Esc only when nothing goes out (keyboard sending)
    // asks this, as the sending has already ended when it sees the key.
    bool LastKeyStoppedSending() const { return lastStopped_; }

    // What a key wait does while no key comes: the hook is called each time
    // the wait wakes without a key (at least every 100 ms), and when it
    // returns true the wait ends with the extended key key::kOutsideNews
    // instead. Keys always come first. None: a wait waits for a key only.
    void SetIdleHook(std::function<bool()> hook) { idleHook_ = std::move(hook); }

  protected:
    // Blocks until a key arrives.
    virtual PcKey WaitKey() = 0;
    // Non-blocking: true when WaitKey would return at once.
    virtual bool Poll() = 0;
    // For WaitKey: true when the idle hook asks for key::kOutsideNews.
    bool IdleHookWantsNews() { return idleHook_ && idleHook_(); }
    bool HasIdleHook() const { return static_cast<bool>(idleHook_); }

  private:
    std::function<bool()> idleHook_;
    std::function<bool()> stopKeyHook_;
    bool lastStopped_ = false;
};

// The idle hook for one scope: set on construction, removed on the way out,
// also when the wait throws.
class IdleHookScope {
  public:
    IdleHookScope(Keyboard& keyboard, std::function<bool()> hook) : keyboard_(keyboard) {
        keyboard_.SetIdleHook(std::move(hook));
    }
    ~IdleHookScope() { keyboard_.SetIdleHook(nullptr); }
    IdleHookScope(const IdleHookScope&) = delete;
    IdleHookScope& operator=(const IdleHookScope&) = delete;

  private:
    Keyboard& keyboard_;
};

}  // namespace teskalo
