/*
 * Checks the lookup from a frequency in hertz to a band number, where 0 means no band. Both edges
 * count as inside: 50000000 and 54000000 give 1, while one hertz below or above them gives 0.
 */
#include "model/band_table.h"

#include <gtest/gtest.h>

namespace teskalo {
namespace {

TEST(BandOfFrequency, EdgesAreInsideAndGapsOutside) {
    struct Case {
        int64_t Hz;
        int Band;
    };
    const Case cases[] = {
        {0, 0},           {28500000, 0},     {49999999, 0},    {50000000, 1},    {54000000, 1},
        {54000001, 0},    {144300000, 2},    {148000000, 2},   {432200000, 3},   {429999999, 0},
        {1296200000, 4},  {2320200000, 5},   {3400100000, 6},  {5760100000, 7},  {10368100000, 8},
        {24048100000, 9}, {47088100000, 10}, {47200000001, 0}, {76000000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Hz);
        EXPECT_EQ(BandOfFrequency(c.Hz), c.Band);
    }
}

}  // namespace
}  // namespace teskalo
