#pragma once
// The statistics panel on the right of the main screen.

#include <cstdint>

#include "model/context.h"

namespace teskalo {

void DrawStatistics(Context& ctx);
int32_t TotalPoints(const Context& ctx);
uint16_t TotalContacts(const Context& ctx);
int32_t TotalBonus(const Context& ctx);
void HighlightCells(Context& ctx, int column, int row, int count, uint8_t mask);

}  // namespace teskalo
