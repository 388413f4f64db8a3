#pragma once
// The Morse sequencer and the clock tick, both run on the tick with the
// ticks' guard held. Neither allocates; both see only the tick's view, so
// neither can reach the terminal, a file or a link.

#include "model/context.h"

namespace teskalo {

// One step of the sequencer on the front character of the send queue.
void KeyerStep(const TickView& tick);
// The user timer tick: CQ-loop counting and start, operating time, and the
// clock in the top row (character bytes of row 1, columns 71..78).
void ClockTick(const TickView& tick);
// The timer tick: ten of eleven run KeyerStep, the eleventh ClockTick.
void KeyerTick(const TickView& tick);

// While the queue is empty a clock tick only counts, unless it starts a CQ
// call or changes the clock's text. Which of the coming clock ticks (1 = the
// next, due in `nanosToNext` ns, the later ones `nanosBetween` apart) is the
// first that does, looking some 15 s ahead at most.
uint32_t ClockTicksToEvent(const TickView& tick, int64_t nanosToNext, double nanosBetween);

}  // namespace teskalo
