#include "model/locator.h"

#include <cmath>

namespace teskalo {

namespace {

constexpr size_t kLocatorLength = 6;

// The constants of the distance and bearing formulas, kept as the scores of
// earlier contests were computed with them (20010 km is not pi * radius).
constexpr double kDegreesPerRadian = 57.29578;
constexpr double kKmPerRadian = 6377.020314;
constexpr double kFarSideKm = 20010;
constexpr double kHalfPi = 1.57079633;
constexpr double kPi = 3.14159266;
constexpr double kTwoPi = 6.28318532;

// Below this central-angle sine (well under a metre) the two positions are the
// same point or its antipode and no bearing exists.
constexpr double kNoBearingSine = 1e-7;

struct CharRange {
    char First, Last;
};
constexpr CharRange kRanges[kLocatorLength] = {{'A', 'R'}, {'A', 'R'}, {'0', '9'},
                                               {'0', '9'}, {'A', 'X'}, {'A', 'X'}};

bool InRange(char c, CharRange r) {
    return c >= r.First && c <= r.Last;
}

double Code(char c) {
    return static_cast<double>(static_cast<unsigned char>(c));
}

// Cosine of the central angle, held inside [-1, 1] against rounding.
double CentralCosine(double lat1, double lon1, double lat2, double lon2) {
    const double t =
        std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon1 - lon2);
    return std::fmax(-1.0, std::fmin(1.0, t));
}

double DistanceKm(double t, double s) {
    // At exactly 90 degrees s / t has no value; the limit from the near side is used.
    if (t == 0) return kKmPerRadian * kHalfPi;
    const double d = kKmPerRadian * std::atan(s / t);
    // Tested on t rather than on d: at the antipode atan gives -0, which is not negative.
    return t < 0 ? d + kFarSideKm : d;
}

// Bearing in radians 0 .. 2 pi; s is the sine of the central angle.
double BearingRadians(double lat1, double lon1, double lat2, double lon2, double s) {
    if (s < kNoBearingSine) return 0;
    double y = (std::sin(lat2) * std::cos(lat1) -
                std::sin(lat1) * std::cos(lat2) * std::cos(lon2 - lon1)) /
               s;
    // A target on the origin's meridian gives |y| = 1, which rounding may push past.
    y = std::fmax(-1.0, std::fmin(1.0, y));
    const double root = std::sqrt(1 - y * y);
    double theta = root == 0 ? (y > 0 ? 0 : kPi) : kHalfPi - std::atan(y / root);
    const double dLon = lon2 - lon1;
    if (dLon * (kPi - std::fabs(dLon)) < 0) theta = kTwoPi - theta;
    return theta;
}

}  // namespace

bool IsBadLocator(std::string_view text, std::string_view acceptedMark) {
    const std::string_view cut = text.substr(0, kLocatorLength);
    if (cut == acceptedMark) return false;
    if (cut.size() != kLocatorLength) return true;
    for (size_t i = 0; i < kLocatorLength; ++i)
        if (!InRange(cut[i], kRanges[i])) return true;
    return false;
}

void LocatorToPosition(std::string_view locator, GeoPosition& position) {
    if (locator.size() < kLocatorLength) return;
    if (InRange(locator[0], kRanges[0]))
        position.Longitude = -180 + 20 * (Code(locator[0]) - 'A') + 2 * (Code(locator[2]) - '0') +
                             (Code(locator[4]) - 'A') / 12 + 1.0 / 24;
    if (InRange(locator[1], kRanges[1]))
        position.Latitude = -90 + 10 * (Code(locator[1]) - 'A') + (Code(locator[3]) - '0') +
                            (Code(locator[5]) - 'A') / 24 + 1.0 / 48;
}

GeoPosition LocatorToPosition(std::string_view locator) {
    GeoPosition position;
    LocatorToPosition(locator, position);
    return position;
}

QrbResult QrbAndAzimuth(const GeoPosition& from, const GeoPosition& to) {
    const double lat1 = from.Latitude / kDegreesPerRadian;
    const double lon1 = from.Longitude / kDegreesPerRadian;
    const double lat2 = to.Latitude / kDegreesPerRadian;
    const double lon2 = to.Longitude / kDegreesPerRadian;

    const double t = CentralCosine(lat1, lon1, lat2, lon2);
    const double s = std::sqrt(1 - t * t);
    QrbResult result;
    result.DistanceKm = static_cast<uint16_t>(DistanceKm(t, s));
    result.AzimuthDeg = BearingRadians(lat1, lon1, lat2, lon2, s) / (kPi / 180);
    return result;
}

}  // namespace teskalo
