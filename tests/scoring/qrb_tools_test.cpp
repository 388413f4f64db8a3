// The figures of the locator tools: QRB readings, the order of the squares
// worked and the counts per direction.

#include <gtest/gtest.h>

#include "scoring/directions_worked.h"
#include "scoring/locators_worked.h"
#include "scoring/qrb_calculator.h"
#include "support/harness.h"

namespace teskalo {
namespace {

using test::Harness;

// Byte 248 is the degree sign in code page 437, the DOS character set. The cast is needed because
// the value does not fit a signed char.
constexpr char kDeg = static_cast<char>(248);

struct OwnStation : Harness {
    OwnStation() { Ctx.OwnPosition = LocatorToPosition("JO59JW"); }
    void Log(const std::vector<std::string>& locators) {
        // Slots count from 1, so entry i goes to slot i + 1, and NextQso must end one past the
        // last.
        for (size_t i = 0; i < locators.size(); ++i)
            Ctx.Log.Slot(static_cast<int>(i) + 1).Loc = locators[i];
        Ctx.Log.NextQso = static_cast<uint16_t>(locators.size() + 1);
    }
};

TEST(ReadQrb, DistanceAzimuthAndPositionWithTheirTrailingBlanks) {
    const GeoPosition own = LocatorToPosition("JO59JW");
    const QrbReading kp20 = ReadQrb(own, LocatorToPosition("KP20LE"));
    EXPECT_EQ(kp20.Distance, "785    ");
    EXPECT_EQ(kp20.Azimuth, std::string("82") + kDeg + "   ");
    EXPECT_EQ(kp20.Latitude, std::string("60.2") + kDeg + " N  ");
    EXPECT_EQ(kp20.Longitude, std::string("25.0") + kDeg + " E  ");
    const QrbReading io91 = ReadQrb(own, LocatorToPosition("IO91WM"));
    EXPECT_EQ(io91.Distance, "1156    ");
    EXPECT_EQ(io91.Longitude, std::string("0.1") + kDeg + " W  ");
    // An azimuth below ten still takes two places.
    EXPECT_EQ(ReadQrb(own, LocatorToPosition("JP59JW")).Azimuth.substr(0, 2), " 0");
}

// The key is the sum of the four codes weighted 1000, 100, 10 and 1: JO59 gives 74000 + 7900 + 530
// + 57 = 82487. The second letter can span more than ten codes, so AK00 and BA00 collide at 73028,
// and KA00 (82028) comes before JR00 (82728).
TEST(SquareSortKey, WeighsTheCharacterCodes) {
    EXPECT_EQ(SquareSortKey("JO59"), 82487);
    EXPECT_EQ(SquareSortKey("AA00"), 72028);
    EXPECT_EQ(SquareSortKey("RR99"), 90827);
    EXPECT_EQ(SquareSortKey("AK00"), SquareSortKey("BA00"));
    EXPECT_LT(SquareSortKey("KA00"), SquareSortKey("JR00"));
}

// BA00 and AK00 share the key 73028, so the sort has to keep equal keys in place for BA00, worked
// earlier, to stay in front.
TEST(SortedWorkedSquares, ByKeyWithTiesInTheOrderOfFirstContact) {
    ScoreState score;
    const std::vector<std::string> worked = {"JR00", "BA00", "KA00", "AK00", "JO59"};
    for (size_t i = 0; i < worked.size(); ++i) score.WorkedSquares[i] = worked[i];
    score.SquaresWorked = 4;  // only the squares counted are listed
    EXPECT_EQ(SortedWorkedSquares(score),
              (std::vector<std::string>{"BA00", "AK00", "KA00", "JR00"}));
}

TEST(DirectionSector, UnevenBoundsAnd360AsNorth) {
    // Sector widths vary from 21 to 24 degrees. A plain division by 22.5 would already put 23 in
    // sector 2.
    const int lastDegree[] = {23,  44,  67,  90,  111, 135, 158, 179,
                              203, 225, 248, 270, 293, 315, 338, 359};
    int first = 0;
    for (int sector = 1; sector <= 16; ++sector) {
        SCOPED_TRACE(sector);
        EXPECT_EQ(DirectionSector(first), sector);
        EXPECT_EQ(DirectionSector(lastDegree[sector - 1]), sector);
        first = lastDegree[sector - 1] + 1;
    }
    EXPECT_EQ(DirectionSector(360), 1);
}

TEST(DirectionsWorked, CountsByRoundedAzimuthAndLeavesOutContactsWithoutDirection) {
    OwnStation s;
    // 30.0 and 44.6 degrees (rounded 45), 82 degrees, 359.5 (rounded 360, north),
    // no locator, the own square.
    s.Log({"JP61FH", "JP50RG", "KP20LE", "JP54ID", EmptyLocatorMark, "JO59JW", "KP20LE"});
    // Rounding comes before the choice of sector: 44.6 becomes 45 and counts in sector 3, where 44
    // would still fall in sector 2.
    const DirectionCounts counts = DirectionsWorked(s.Ctx);
    const DirectionCounts want = {1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(counts, want);
}

}  // namespace
}  // namespace teskalo
