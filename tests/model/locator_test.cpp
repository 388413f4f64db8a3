#include "model/locator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace teskalo {
namespace {

TEST(Locator, ConvertsToTheCentreOfTheSubSquare) {
    struct Case {
        const char* locator;
        double longitude, latitude;
    };
    const Case cases[] = {
        {"JO59JW", 10.791667, 59.9375},
        {"AA00AA", -179.958333, -89.979167},
        {"RR99XX", 179.958333, 89.979167},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        const GeoPosition p = LocatorToPosition(c.locator);
        EXPECT_NEAR(p.Longitude, c.longitude, 1e-6);
        EXPECT_NEAR(p.Latitude, c.latitude, 1e-6);
    }
}

TEST(Locator, EmptyMarkLeavesThePositionAsItWas) {
    GeoPosition p{12.5, -7.25};
    LocatorToPosition(EmptyLocatorMark, p);
    EXPECT_EQ(p.Longitude, 12.5);
    EXPECT_EQ(p.Latitude, -7.25);
}

TEST(Locator, AcceptanceTest) {
    struct Case {
        std::string text;
        bool bad;
    };
    const Case cases[] = {
        {"JO59JW", false},
        {"AA00AA", false},
        {"RR99XX", false},
        {"JO59JWX", false},  // only the first six characters count
        {EmptyLocatorMark, false},
        {EmptyLocatorMark + "Q", false},
        {"jo59jw", true},
        {"JO59J", true},
        {"JS59JW", true},
        {"SO59JW", true},
        {"JO5AJW", true},
        {"JOA9JW", true},
        {"JO59JY", true},
        {"JO59YW", true},
        {"JO59@W", true},
        {"", true},
        {std::string(5, static_cast<char>(254)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsBadLocator(c.text, EmptyLocatorMark), c.bad);
    }
}

TEST(Locator, DistanceAndAzimuthFromJO59JW) {
    struct Case {
        const char* to;
        uint16_t km;
        double azimuth;
    };
    const Case cases[] = {
        {"KP20LE", 785, 81.8},    // 785.86 km: truncated, not rounded
        {"IO91WM", 1156, 220.8},  // 1156.90 km
        {"QF56OD", 15935, 62.6},  // far side: 20010 added, not pi times the radius
    };
    const GeoPosition from = LocatorToPosition("JO59JW");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const QrbResult r = QrbAndAzimuth(from, LocatorToPosition(c.to));
        EXPECT_EQ(r.DistanceKm, c.km);
        EXPECT_NEAR(r.AzimuthDeg, c.azimuth, 0.1);
    }
}

TEST(Locator, AzimuthHalfFollowsTheShorterArc) {
    struct Case {
        const char* name;
        double fromLon, toLon;
        bool eastHalf;
    };
    const Case cases[] = {
        {"east by less than 180", 10, 100, true},
        {"east by more than 180", -100, 100, false},
        {"west by less than 180", 10, -100, false},
        {"west by more than 180", 100, -100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double az = QrbAndAzimuth({c.fromLon, 40}, {c.toLon, 30}).AzimuthDeg;
        if (c.eastHalf) {
            EXPECT_GT(az, 0);
            EXPECT_LT(az, 180);
        } else {
            EXPECT_GT(az, 180);
            EXPECT_LT(az, 360);
        }
    }
}

TEST(Locator, DegenerateGeometryGivesTheLimits) {
    struct Case {
        const char* name;
        GeoPosition from, to;
        uint16_t km;
        double azimuth;
    };
    const GeoPosition jo59jw = LocatorToPosition("JO59JW");
    // 180 degrees divided by 57.29578 falls just short of pi, so positions
    // that are antipodal in degrees lie a fraction of a metre inside the far
    // side: 20009 km. At the exact antipode of the radian arithmetic the
    // formula's arc tangent gives -0, which must still count as the far side.
    const double exactPiInDegrees = 3.141592653589793 * 57.29578;
    const Case cases[] = {
        {"identical", jo59jw, jo59jw, 0, 0},
        {"due north", jo59jw, LocatorToPosition("JO59JX"), 4, 0},
        {"due south", jo59jw, LocatorToPosition("JO50JA"), 1103, 180},
        {"due south across the equator", {10, 40}, {10, -40}, 8904, 180},
        {"pole to pole", {0, 90}, {0, -90}, 20009, 0},
        {"antipodal in degrees", {0, 0}, {180, 0}, 20009, 0},
        {"antipodal in radians", {0, 0}, {exactPiInDegrees, 0}, 20010, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QrbResult r = QrbAndAzimuth(c.from, c.to);
        EXPECT_EQ(r.DistanceKm, c.km);
        EXPECT_NEAR(r.AzimuthDeg, c.azimuth, 1e-6);
    }
}

// Every pair of a set that includes poles, the date line, shared meridians,
// near-right central angles and antipodes gives finite, in-range values.
TEST(Locator, NeverReturnsNanOrOutOfRange) {
    const std::vector<GeoPosition> points = {
        LocatorToPosition("AA00AA"),
        LocatorToPosition("RR99XX"),
        LocatorToPosition("RA99XA"),
        LocatorToPosition("AR00AX"),
        LocatorToPosition("JJ00AA"),
        LocatorToPosition("JO59JW"),
        LocatorToPosition("JO59JX"),
        LocatorToPosition("JO50JA"),
        {0, 0},
        {180, 0},
        {-180, 0},
        {90, 0},
        {0, 90},
        {0, -90},
        {45, 90},
        {10.791667, -59.9375},
        {-169.208333, -59.9375},
    };
    for (const GeoPosition& a : points)
        for (const GeoPosition& b : points) {
            SCOPED_TRACE(testing::Message() << a.Longitude << "," << a.Latitude << " -> "
                                            << b.Longitude << "," << b.Latitude);
            const QrbResult r = QrbAndAzimuth(a, b);
            EXPECT_LE(r.DistanceKm, 20010);
            EXPECT_FALSE(std::isnan(r.AzimuthDeg));
            EXPECT_GE(r.AzimuthDeg, 0);
            EXPECT_LE(r.AzimuthDeg, 360.0001);
        }
}

TEST(Locator, RightCentralAngleIsAboutAQuarterOfTheWayRound) {
    // Just either side of 90 degrees the two branches of the formula meet
    // 24 km apart (10017 and 9993 km); neither fails.
    for (double lon : {89.999, 90.0, 90.001}) {
        SCOPED_TRACE(lon);
        const QrbResult r = QrbAndAzimuth({0, 0}, {lon, 0});
        EXPECT_GE(r.DistanceKm, 9993);
        EXPECT_LE(r.DistanceKm, 10017);
        EXPECT_NEAR(r.AzimuthDeg, 90, 0.01);
    }
}

}  // namespace
}  // namespace teskalo
