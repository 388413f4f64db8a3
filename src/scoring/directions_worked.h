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
// left out.
DirectionCounts DirectionsWorked(const Context& ctx);

}  // namespace teskalo
