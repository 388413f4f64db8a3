#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/context.h"

namespace teskalo {
// The order of the LOC list: 1000, 100, 10 and 1 times the character codes of
// the square's four characters (JO59 gives 82487). Not alphabetical: AK00 and
// BA00 weigh the same.
int SquareSortKey(std::string_view square);
// The squares worked on the band in the order of their keys, equal keys in
// the order of first contact: the LOC list.
std::vector<std::string> SortedWorkedSquares(const ScoreState& score);
}  // namespace teskalo
