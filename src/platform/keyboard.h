#pragma once
// The keyboard as the program reads it: one byte at a time, an ordinary key as
// its character code, an extended key as 0 followed by its PC scan code on the
// next read. The real keyboard decodes terminal sequences; tests script keys.

#include <cstdint>
#include <optional>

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

// Character codes.
namespace key {
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kCtrlEnter = 10;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;

// Scan codes of extended keys.
inline constexpr uint8_t kAltE = 0x12, kAltT = 0x14, kAltI = 0x17, kAltP = 0x19, kAltS = 0x1F;
inline constexpr uint8_t kAltD = 0x20, kAltF = 0x21, kAltH = 0x23, kAltJ = 0x24, kAltK = 0x25;
inline constexpr uint8_t kAltX = 0x2D, kAltB = 0x30, kAltN = 0x31, kAltM = 0x32;
inline constexpr uint8_t kF1 = 0x3B;  // F1..F10 = 3Bh..44h
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kInsert = 0x52, kDelete = 0x53;
inline constexpr uint8_t kShiftF1 = 0x54;  // Shift-F1..F10 = 54h..5Dh
inline constexpr uint8_t kShiftF10 = 0x5D;
inline constexpr uint8_t kCtrlF1 = 0x5E;  // Ctrl-F1..F4 = 5Eh..61h
inline constexpr uint8_t kCtrlF4 = 0x61;
inline constexpr uint8_t kAltF1 = 0x68, kAltF2 = 0x69, kAltF8 = 0x6F;
inline constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75, kCtrlPgDn = 0x76;
inline constexpr uint8_t kCtrlHome = 0x77;
inline constexpr uint8_t kAlt1 = 0x78;  // Alt-1..Alt-9, Alt-0 = 78h..81h
inline constexpr uint8_t kAlt0 = 0x81;
inline constexpr uint8_t kCtrlPgUp = 0x84;
}  // namespace key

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

  protected:
    // Blocks until a key arrives.
    virtual PcKey WaitKey() = 0;
    // Non-blocking: true when WaitKey would return at once.
    virtual bool Poll() = 0;

  private:
    std::optional<uint8_t> pendingScan_;
};

}  // namespace teskalo
