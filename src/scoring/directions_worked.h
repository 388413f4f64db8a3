#pragma once
#include <array>
#include <cstdint>

#include "model/context.h"

namespace teskalo {

inline constexpr int kDirectionSectors = 16;
// Contacts per direction sector: [0] is sector 1 (from north), clockwise.
using DirectionCounts = std::array<uint16_t, kDirectionSectors>;

// The sector (1..16) of an azimuth in whole degrees 0..359; the sectors are
// 21 to 24 degrees wide. 360 (a bearing just west of north rounded up) is north.
int DirectionSector(long wholeDegrees);
// Counts the logged contacts of the band by the azimuth from the own position,
// rounded to the nearest degree. Contacts without a locator (or with one that
// is not valid) and contacts at the own position have no direction and are
// left out. With `show` (the DIR command) the counts are displayed on a
// compass rose until a key is pressed.
DirectionCounts DirectionsWorked(Context& ctx, bool show);
// A single-line rectangle at window positions, in the given text colour.
void DrawSingleBox(Context& ctx, int left, int top, int right, int bottom, int colour);

}  // namespace teskalo
