#pragma once
// The 16 PC text colours. An attribute byte is foreground + 16 x background;
// backgrounds are 0..7, and kBlink added to a foreground makes it blink.

namespace teskalo::colour {
enum PcColour : int {
    kBlack = 0,
    kBlue = 1,
    kGreen = 2,
    kCyan = 3,
    kRed = 4,
    kMagenta = 5,
    kBrown = 6,
    kLightGray = 7,
    kDarkGray = 8,
    kLightBlue = 9,
    kLightGreen = 10,
    kLightCyan = 11,
    kLightRed = 12,
    kLightMagenta = 13,
    kYellow = 14,
    kWhite = 15,
    kBlink = 128,
};
}  // namespace teskalo::colour
