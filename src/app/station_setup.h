#pragma once
// The station setup screen of a new log, with its port menu; ends by writing
// the parameter file.

#include <string>

#include "model/context.h"

namespace teskalo {

void StationSetup(Context& ctx);

// A highlight-bar menu over lines first..last of the current window; returns the
// chosen entry counted from 0. Keys in `keys` (compared in capitals) select the
// entry at their position; Up/Down move; Enter ends; Esc returns `initial`.
int PortMenu(Context& ctx, int firstColumn, int firstLine, int lastColumn, int lastLine,
             int initial, uint8_t highlightAttr, const std::string& keys);

// Draws a double-line box in the current window and leaves that text colour set.
void DrawBox(Context& ctx, int x1, int y1, int x2, int y2, int colour);

}  // namespace teskalo
