#pragma once
#include "keyer/key_port.h"
#include "screen/bottom_line.h"

namespace teskalo {
// A key port device that could not be opened is told on the bottom line.
inline void ShowPortOpenFailure(Context& ctx, const PortSelection& selection) {
    if (!selection.OpenFailure.empty()) BottomLineMessage(ctx, selection.OpenFailure);
}
}  // namespace teskalo
