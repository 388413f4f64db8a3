/*
 * Lists the worked squares by weighted key. The filled front of the score state's list is copied
 * and the copy sorted, so the order of first contact kept there is left untouched.
 */
#include "scoring/locators_worked.h"

#include <algorithm>
#include <string>
#include <vector>

namespace teskalo {

std::vector<std::string> SortedWorkedSquares(const ScoreState& score) {
    std::vector<std::string> squares;
    for (int i = 0; i < score.SquaresWorked && i < kWorkedSquaresCapacity; ++i) {
        if (score.WorkedSquares[static_cast<size_t>(i)].empty()) break;
        squares.push_back(score.WorkedSquares[static_cast<size_t>(i)]);
    }
    std::stable_sort(squares.begin(), squares.end(),
                     [](const std::string& a, const std::string& b) {
                         return SquareSortKey(a) < SquareSortKey(b);
                     });
    return squares;
}

int SquareSortKey(std::string_view square) {
    int key = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int code = i < square.size() ? static_cast<unsigned char>(square[i]) : 0;
        // For JO59 the key grows from 74 to 819, 8243 and 82487.
        key = key * 10 + code;
    }
    return key;
}

}  // namespace teskalo
