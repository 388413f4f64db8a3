#pragma once
#include "model/context.h"

namespace teskalo {
// Resets the keyer's tick state, recomputes the timing from CwSpeed and starts
// the tick thread, after every file is read and the screen is built.
void InstallTicks(Context& ctx);
// Stops and joins the tick thread; safe to call twice or when none runs.
void RemoveTicks(Context& ctx);
// The keyer as the tick thread drives it: KeyerTick on every tick; idle while
// the queue is empty, when only a CQ call or a change of the clock's text needs
// a tick on time.
TickClient KeyerTickClient(Context& ctx);
}  // namespace teskalo
