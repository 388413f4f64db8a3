#pragma once
// Maidenhead locators: the acceptance test, the centre of a six-character
// locator's sub-square, and great-circle distance and bearing.

#include <cstdint>
#include <string>
#include <string_view>

namespace teskalo {

struct GeoPosition {
    double Longitude = 0;  // degrees, east positive
    double Latitude = 0;   // degrees, north positive
};

// Six characters of code 254: a contact without a locator.
inline const std::string EmptyLocatorMark(6, static_cast<char>(254));

// True when the text (its first six characters) is not an acceptable locator;
// `acceptedMark` is accepted whatever the character rules say.
bool IsBadLocator(std::string_view text, std::string_view acceptedMark);
// The centre of the locator's sub-square; `position` keeps a coordinate whose
// field letter is out of range (so the empty mark changes nothing).
void LocatorToPosition(std::string_view locator, GeoPosition& position);
GeoPosition LocatorToPosition(std::string_view locator);

struct QrbResult {
    uint16_t DistanceKm = 0;  // whole kilometres, truncated
    double AzimuthDeg = 0;    // clockwise from true north, 0 .. 360
};
// Distance and initial bearing from `from` to `to`.
QrbResult QrbAndAzimuth(const GeoPosition& from, const GeoPosition& to);

}  // namespace teskalo
