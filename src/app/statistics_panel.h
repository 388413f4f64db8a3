#pragma once
// The statistics panel on the right of the main screen.

#include <cstdint>

#include "model/context.h"

namespace teskalo {

// Draws the whole panel from the current totals and returns to the log window.
void DrawStatistics(Context& ctx);
// XORs the attribute of `count` cells from (column, row) of the current
// window with `mask`, clipped to the window; the characters stay.
void HighlightCells(Context& ctx, int column, int row, int count, uint8_t mask);

}  // namespace teskalo
