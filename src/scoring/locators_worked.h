#pragma once
#include <string_view>

#include "model/context.h"

namespace teskalo {
// The order of the LOC list: 1000, 100, 10 and 1 times the character codes of
// the square's four characters (JO59 gives 82487). Not alphabetical: AK00 and
// BA00 weigh the same.
int SquareSortKey(std::string_view square);
// The LOC command: the squares worked on the band in the order of their keys
// (equal keys in the order of first contact), then "<" count ">", below the
// log window. A full window pauses at " >>>" until a key is pressed.
void ListWorkedSquares(Context& ctx);
}  // namespace teskalo
