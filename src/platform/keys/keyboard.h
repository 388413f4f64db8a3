#pragma once
// The keyboard as the program reads it: one byte at a time, an ordinary key as
// its character code, an extended key as 0 followed by its PC scan code on the
// next read. The real keyboard decodes terminal sequences; tests script keys.

#include <cstdint>
#include <functional>
#include <optional>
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

class Keyboard {
  public:
    virtual ~Keyboard() = default;

    // Waits for a key; returns its character code, or 0 and then the scan code.
    int ReadKey();
    // Waits for one key and uses it up whole: the character, or 0 for an
    // extended key, whose scan code is read and dropped.
    int ReadWholeKey();
    // True when a key (or the second byte of an extended key) is waiting.
    bool KeyPressed();
    // Discards every waiting key, both bytes of an extended key alike.
    void FlushKeys();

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
    std::optional<uint8_t> pendingScan_;
    std::function<bool()> idleHook_;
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
