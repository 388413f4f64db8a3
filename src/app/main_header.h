#pragma once
// The main screen's header panel (screen columns 2..60, rows 1..8, white on
// red), the key hints and the clock line label.

#include <string>

#include "model/context.h"

namespace teskalo {

void DrawMainHeader(Context& ctx, const std::string& portName);

// The rig and the rotator on the row of the title, inside its box: the
// rotator's heading before the title (" AZ 083" standing, "045" arrow "083"
// while it turns to 083, " AZ ---" while not connected), the rig's frequency
// and mode after it ("  432.2000 MHz SSB", dashes while not connected). The
// rig's frequency and mode are yellow, and a '*' follows them, while the log is
// on another band or mode. The caller's window, colours and cursor are kept.
void DrawRigStatus(Context& ctx, const RigSnapshot& rig);
void DrawRotatorStatus(Context& ctx, const RotatorSnapshot& rotator);

}  // namespace teskalo
