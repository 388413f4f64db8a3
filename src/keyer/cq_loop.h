#pragma once
#include <string>

#include "core/context.h"

namespace teskalo {
// The CQCQ command: toggles the CQ loop, sets its pause from `seconds` (the
// characters after "CQCQ"), and shows the state behind "F1 LOOP   :  ".
void ToggleCqLoop(Context& ctx, const std::string& seconds);
}  // namespace teskalo
