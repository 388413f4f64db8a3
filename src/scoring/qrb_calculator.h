#pragma once
#include <string>

#include "model/locator.h"

namespace teskalo {
// What the QRB calculator shows for a target, each text with the trailing
// blanks that wipe a longer value left from the target before.
struct QrbReading {
    std::string Distance;   // whole kilometres, "785    "
    std::string Azimuth;    // whole degrees in two places and the degree sign, "82°   "
    std::string Latitude;   // one decimal, the sign and the hemisphere, "60.2° N  "
    std::string Longitude;  // likewise, "25.0° E  "
};
QrbReading ReadQrb(const GeoPosition& own, const GeoPosition& target);
}  // namespace teskalo
