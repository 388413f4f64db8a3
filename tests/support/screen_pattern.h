#pragma once
// Whole-screen fixtures for restore tests.

#include <vector>

#include "platform/term/screen_array.h"

namespace teskalo::test {

// A screen where every cell differs in character and attribute (never 0), so a
// restore that misses a cell, shifts a row or drops an attribute byte shows.
inline void FillPattern(ScreenArray& screen) {
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col)
            screen.Set(col, row,
                       Cell{static_cast<uint8_t>('!' + (col + row * 7) % 90),
                            static_cast<uint8_t>(1 + (col * 3 + row * 5) % 255)});
}

// Every cell of the screen, row by row.
inline std::vector<Cell> Snapshot(const ScreenArray& screen) {
    std::vector<Cell> cells;
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col) cells.push_back(screen.Get(col, row));
    return cells;
}

}  // namespace teskalo::test
