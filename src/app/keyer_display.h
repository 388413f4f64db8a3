#pragma once
// What the keyer's commands and keys changed, shown in the header panel and
// the ratio boxes; the log window is current again afterwards.

#include "keyer/cq_loop.h"
#include "keyer/cw_controls.h"
#include "model/context.h"

namespace teskalo {
// The state behind "F1 LOOP   :  ".
void ShowCqLoopState(Context& ctx, const CqLoopState& state);
// The new speed in the header, or the changed ratio in its box; the caller's
// window, colours and cursor stay.
void ShowCwControlChange(Context& ctx, CwControlChange what);
}  // namespace teskalo
