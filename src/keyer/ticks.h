#pragma once
#include "model/context.h"

namespace teskalo {
// Resets the keyer's tick state, recomputes the timing from CwSpeed and starts
// the tick thread on the tick's view of `ctx` (ctx.TickThreadView), after
// every file is read and the screen is built.
void InstallTicks(Context& ctx);
// Starts the tick thread again after RemoveTicks with the keyer state as it
// was, for a quit that could not write its files and goes back to the contest.
void ResumeTicks(Context& ctx);
// Stops and joins the tick thread; safe to call twice or when none runs.
void RemoveTicks(Context& ctx);
// The keyer as the tick thread drives it: KeyerTick on every tick; idle while
// the queue is empty, when only a CQ call or a change of the clock's text needs
// a tick on time.
// `tick` must outlive the thread the client is given to.
TickClient KeyerTickClient(TickView& tick);
}  // namespace teskalo
