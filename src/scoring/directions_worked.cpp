/*
 * Tallies the band's logged contacts by compass bearing. HasDirection both filters a contact and
 * decodes its locator, so the position may be used only after it returned true. The bearing from
 * the own position is then rounded and looked up in the table of sector ends.
 */
#include "scoring/directions_worked.h"

#include <cmath>
#include <string>

namespace teskalo {

namespace {

// The last whole degree of each sector.
constexpr std::array<int, kDirectionSectors> kSectorEnd = {23,  44,  67,  90,  111, 135, 158, 179,
                                                           203, 225, 248, 270, 293, 315, 338, 359};

bool HasDirection(const QsoRecord& contact, const GeoPosition& own, GeoPosition& position) {
    const std::string loc = contact.Loc.Str();
    if (loc == EmptyLocatorMark || IsBadLocator(loc, EmptyLocatorMark)) return false;
    position = LocatorToPosition(loc);
    return position.Latitude != own.Latitude || position.Longitude != own.Longitude;
}

}  // namespace

int DirectionSector(long wholeDegrees) {
    const long degrees = wholeDegrees % 360;
    for (int sector = 1; sector <= kDirectionSectors; ++sector)
        if (degrees <= kSectorEnd[static_cast<size_t>(sector - 1)]) return sector;
    return 1;
}

DirectionCounts DirectionsWorked(const Context& ctx) {
    DirectionCounts counts{};
    for (int n = 1; n < ctx.Log.NextQso; ++n) {
        GeoPosition position;
        if (!HasDirection(ctx.Log.Slot(n), ctx.OwnPosition, position)) continue;
        const double azimuth = QrbAndAzimuth(ctx.OwnPosition, position).AzimuthDeg;
        // Sectors count from 1 and the array from 0: a bearing of 23.5 rounds to 24, just past the
        // first sector's end, and is counted in counts[1].
        ++counts[static_cast<size_t>(DirectionSector(std::lround(std::floor(azimuth + 0.5))) - 1)];
    }
    return counts;
}

}  // namespace teskalo
