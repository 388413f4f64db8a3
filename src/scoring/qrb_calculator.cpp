#include "scoring/qrb_calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/pad_number.h"

namespace teskalo {

namespace {

constexpr char kDegree = static_cast<char>(248);

// One decimal, the hemisphere letter after it; trailing blanks wipe a longer
// value left from the locator before.
std::string Coordinate(double degrees, const char* negative, const char* positive) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", std::fabs(degrees));
    return std::string(text) + kDegree + (degrees < 0 ? negative : positive);
}

}  // namespace

QrbReading ReadQrb(const GeoPosition& own, const GeoPosition& target) {
    const QrbResult r = QrbAndAzimuth(own, target);
    return {std::to_string(r.DistanceKm) + "    ",
            PadNumber(std::lround(r.AzimuthDeg), 2) + kDegree + "   ",
            Coordinate(target.Latitude, " S  ", " N  "),
            Coordinate(target.Longitude, " W  ", " E  ")};
}

}  // namespace teskalo
