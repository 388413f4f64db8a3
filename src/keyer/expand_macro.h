#pragma once
// The macros of the send queue: "%" and the character after it, at the front.

#include <string_view>

#include "model/context.h"

namespace teskalo {

// Rewrites the front of the queue, which begins with "%": the "%" and the
// character after it (or the "%" alone when it is last) are replaced by the
// macro's text. Runs inside the tick: no allocation.
void ExpandMacro(const TickView& tick);
// Replaces the first `count` characters of the queue by `text`; what does not
// fit in the queue's capacity is cut off at its end. No allocation.
void ReplaceQueueFront(KeyerState& k, size_t count, std::string_view text);

}  // namespace teskalo
