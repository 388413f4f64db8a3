#pragma once
// The keyboard as the program reads it: one byte at a time, an ordinary key as
// its character code, an extended key as 0 followed by its PC scan code on the
// next read. The real keyboard decodes terminal sequences; tests script keys.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/key_codes.h"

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
    // Work the main loop does while it waits for a key (the network link):
    // called before each wait and, on the terminal, at least every 100 ms
    // until the key comes. Never called again from within itself.
    void SetKeyWaitHook(std::function<void()> hook) { keyWaitHook_ = std::move(hook); }

  protected:
    // The keyboard's own waits call this.
    void WhileWaiting();
    // Blocks until a key arrives.
    virtual PcKey WaitKey() = 0;
    // Non-blocking: true when WaitKey would return at once.
    virtual bool Poll() = 0;

  private:
    std::optional<uint8_t> pendingScan_;
    std::function<void()> keyWaitHook_;
    bool inKeyWaitHook_ = false;
};

}  // namespace teskalo
