#pragma once
// The navigation through the log that the field editors start: the window
// moves over the slots and CurrentQso/CurrentRow follow.

#include "model/context.h"

namespace teskalo {

void LineUp(Context& ctx);
void LineDown(Context& ctx);
void PageUp(Context& ctx);
void PageDown(Context& ctx);
// One line every 40 ms (ctx.DelayMs); a key stops it and is used up, nothing else.
void ScrollToStart(Context& ctx);
void ScrollToEnd(Context& ctx);
void JumpToStart(Context& ctx);
void JumpToEnd(Context& ctx);
void JumpToNumber(Context& ctx);

}  // namespace teskalo
