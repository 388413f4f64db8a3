#pragma once
// The key codes the whole program reads: character codes, and the PC scan
// codes of the extended keys (delivered as 0 followed by the scan code).

#include <cstdint>

namespace teskalo {

// Character codes.
namespace key {
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kCtrlEnter = 10;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;

// Scan codes of extended keys.
inline constexpr uint8_t kAltE = 0x12, kAltR = 0x13, kAltT = 0x14, kAltI = 0x17, kAltP = 0x19,
                         kAltS = 0x1F;
inline constexpr uint8_t kAltD = 0x20, kAltF = 0x21, kAltH = 0x23, kAltJ = 0x24, kAltK = 0x25;
inline constexpr uint8_t kAltX = 0x2D, kAltB = 0x30, kAltN = 0x31, kAltM = 0x32;
inline constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF5 = 0x3F;  // F1..F10 = 3Bh..44h
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kInsert = 0x52, kDelete = 0x53;
inline constexpr uint8_t kShiftF1 = 0x54;  // Shift-F1..F10 = 54h..5Dh
inline constexpr uint8_t kShiftF10 = 0x5D;
inline constexpr uint8_t kCtrlF1 = 0x5E, kCtrlF2 = 0x5F, kCtrlF3 = 0x60, kCtrlF4 = 0x61;
inline constexpr uint8_t kAltF1 = 0x68, kAltF2 = 0x69, kAltF8 = 0x6F;
inline constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75, kCtrlPgDn = 0x76;
inline constexpr uint8_t kCtrlHome = 0x77;
inline constexpr uint8_t kAlt1 = 0x78;  // Alt-1..Alt-9, Alt-0 = 78h..81h
inline constexpr uint8_t kAlt0 = 0x81;
inline constexpr uint8_t kCtrlPgUp = 0x84;
// Not a key: a key wait's idle hook asked the reader to look at news from
// outside (the rig, the rotator). No keyboard sends this code.
inline constexpr uint8_t kOutsideNews = 0xFE;
}  // namespace key

}  // namespace teskalo
