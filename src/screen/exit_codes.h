#pragma once
// Exit codes of the field editors: they tell the entry loop where to go next.

#include <cstdint>

namespace teskalo::exitcode {
inline constexpr uint8_t kEnter = 0;
inline constexpr uint8_t kTab = 1;
inline constexpr uint8_t kSpace = 2;
inline constexpr uint8_t kNavigate = 3;
inline constexpr uint8_t kMessage = 4;
inline constexpr uint8_t kReenter = 5;
inline constexpr uint8_t kBandChange = 6;
inline constexpr uint8_t kPageOrMode = 8;
inline constexpr uint8_t kWipe = 9;
// The log followed the rig under a field other than CALL: the row is made
// again for the new band and mode, and the same field edited again.
inline constexpr uint8_t kFollowed = 10;
inline constexpr uint8_t kQuit = 254;
inline constexpr uint8_t kNone = 255;
}  // namespace teskalo::exitcode
