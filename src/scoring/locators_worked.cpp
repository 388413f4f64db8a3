#include "scoring/locators_worked.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/term/pc_colour.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

// Seven lines of ten squares ("JO59  "); the last place of a page takes the
// " >>>" or the count, so the window never scrolls a line away.
constexpr int kSquaresPerPage = 69;

std::vector<std::string> SortedSquares(const ScoreState& score) {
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

void PauseFullWindow(Context& ctx) {
    ctx.Con.Write(" >>>");
    ctx.Keys.ReadWholeKey();
    ctx.Con.ClrScr();
}

}  // namespace

int SquareSortKey(std::string_view square) {
    int key = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int code = i < square.size() ? static_cast<unsigned char>(square[i]) : 0;
        key = key * 10 + code;
    }
    return key;
}

void ListWorkedSquares(Context& ctx) {
    Console& con = ctx.Con;
    con.Window(1, 19, 60, 25);
    con.TextBackground(colour::kBlue);
    con.ClrScr();
    con.TextColor(colour::kWhite);
    const std::vector<std::string> squares = SortedSquares(ctx.Score);
    for (size_t i = 0; i < squares.size(); ++i) {
        if (i > 0 && i % kSquaresPerPage == 0) PauseFullWindow(ctx);
        con.Write(squares[i].substr(0, 4) + "  ");
    }
    con.Write(std::string("<").append(std::to_string(ctx.Score.SquaresWorked)) + ">");
    SelectLogWindow(ctx);
}

}  // namespace teskalo
