#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {
struct CqLoopState {
    bool On = false;
    long PauseSeconds = 0;  // the pause rounded to whole seconds
};
// The CQCQ command: toggles the CQ loop and sets its pause from `seconds` (the
// characters after "CQCQ"); returns the new state for the header.
CqLoopState ToggleCqLoop(Context& ctx, const std::string& seconds);
}  // namespace teskalo
