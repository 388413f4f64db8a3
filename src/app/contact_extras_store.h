#pragma once
// The log's per-contact file as the entry loop keeps it: read at start-up,
// a line for each new contact stored with it, rewritten at quit.

#include "model/context.h"

namespace teskalo {

// Reads the file into ctx.Extras; each damaged line is told on the bottom line.
void LoadContactExtras(Context& ctx);
// The new contact n was stored: its extras (the rig's frequency on its band)
// go to the file, flushed to disk, before the entry loop goes on. An entry
// left at its place by an earlier log goes.
void StoreNewContactExtras(Context& ctx, int n);

}  // namespace teskalo
