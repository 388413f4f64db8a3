// The station's totals as the NET popup adds them up: each position's squares
// as its own panel counts them, dupes left out, whenever the others' contacts
// arrived.

#include "scoring/station_totals.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace teskalo {
namespace {

using test::MakeRecord;
using test::Qso;

OtherContact Other(const std::string& position, int number, const Qso& q) {
    return OtherContact{position, 2, number, MakeRecord(number, q)};
}

TEST(StationTotals, ADupeHoldsNoSquareAtItsPosition) {
    const std::vector<QsoRecord> own = {
        MakeRecord(1, {.Call = "QA1AA", .Loc = "JO70FD", .Points = 1114, .Time = "2056"}),
        // logged at B too in the same minute, but here first: it keeps its square
        MakeRecord(2, {.Call = "QA2AA", .Loc = "JO71AA", .Points = 900, .Time = "2056"}),
        MakeRecord(3, {.Call = "QA1AA", .Loc = "JO72AA", .Time = "2057"}),  // own dupe
    };
    const std::map<std::string, OtherContact> others = {
        // B's dupe of A's first contact: the same minute, logged with no points
        {"B.2.1", Other("B", 1, {.Call = "QA1AA", .Loc = "JO73AA", .Time = "2056"})},
        {"B.2.2", Other("B", 2, {.Call = "QA2AA", .Loc = "JO74AA", .Time = "2056"})},
        // an earlier minute at A would make it a dupe however B logged it
        {"B.2.10", Other("B", 10, {.Call = "QA3AA", .Loc = "JO75AA", .Points = 5, .Time = "2058"})},
        {"C.2.1", Other("C", 1, {.Call = "QA3AA", .Loc = "JO76AA", .Points = 7, .Time = "2057"})},
    };
    const StationTotals t = GatherStationTotals("A", own, others);
    ASSERT_EQ(t.Positions.size(), 3u);
    auto squares = [&t](size_t p) { return t.Positions[p].Bands[2].Squares; };
    EXPECT_EQ(t.Positions[0].Bands[2].Contacts, 3);
    EXPECT_EQ(squares(0), (std::set<std::string>{"JO70", "JO71"}));
    EXPECT_EQ(t.Positions[1].Position, "B");
    EXPECT_EQ(squares(1), (std::set<std::string>{})) << "both of B's contacts came first at A or C";
    EXPECT_EQ(squares(2), (std::set<std::string>{"JO76"}));
}

}  // namespace
}  // namespace teskalo
