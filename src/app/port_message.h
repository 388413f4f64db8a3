#pragma once
#include "keyer/key_port.h"
#include "screen/bottom_line.h"

namespace teskalo {
// A key port device that could not be opened is told on the bottom line, as
// far as the check window reaches: the device and the system's reason take more
// than the 35 columns of the shorter messages.
inline void ShowPortOpenFailure(Context& ctx, const PortSelection& selection) {
    if (!selection.OpenFailure.empty()) BottomLineMessage(ctx, selection.OpenFailure, 60);
}
}  // namespace teskalo
