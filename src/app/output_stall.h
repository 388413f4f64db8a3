#pragma once
// A terminal that takes no output (an SSH link that stopped passing data, a
// held pane) must not leave the CQ loop keying the transmitter unseen until
// TCP gives up.

#include <chrono>

#include "model/context.h"

namespace teskalo {

inline constexpr std::chrono::seconds kOutputStallLimit{30};

// Called about every 100 ms while the main loop waits for a key, with how long
// the terminal has taken none of the output waiting for it (0 when it keeps
// up). After kOutputStallLimit of that with the CQ loop on, the loop is
// switched off and the sending stopped; once the terminal takes output again
// (and no popup covers the screen), the header and the bottom line say so.
// Main thread only; nothing but a comparison while the terminal keeps up.
void WatchOutputStall(Context& ctx, std::chrono::milliseconds stalledFor);

}  // namespace teskalo
