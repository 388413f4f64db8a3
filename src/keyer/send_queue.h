#pragma once
// The main loop's side of the send queue. Each operation runs as one unit under
// the tick guard.

#include <string_view>

#include "model/context.h"

namespace teskalo {

// Appends text; what does not fit in 255 characters is cut off.
void AppendToQueue(Context& ctx, std::string_view text);
// Key up, tone off, sequencer to a fresh character, queue replaced.
void ReplaceQueue(Context& ctx, std::string_view text);
// End the transmission at once; the queue is left holding a single " ".
void AbortSending(Context& ctx);
// End the transmission at once; the queue is left empty.
void StopSending(Context& ctx);
// The stop key (Esc, Ctrl-G), read on any screen: when anything is going out
// or the CQ loop is running, AbortSending, and true; an idle keyer is left
// as it is (a screen's own Esc may then close the screen alone).
bool StopKeyPressed(Context& ctx);
// True when the queue is empty or ends with the CQ loop's end mark (a spoken
// message: when it is the CQ call).
bool QueueIdleOrCqCall(Context& ctx);

}  // namespace teskalo
