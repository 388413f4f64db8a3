/*
 * Holds the screen as one flat array of character and attribute bytes, and counts each write
 * inside its bounds, even one that changes nothing.
 */
#include "platform/term/screen_array.h"

namespace teskalo {

ScreenArray::ScreenArray() {
    Fill(Cell{});
}

Cell ScreenArray::Get(int col, int row) const {
    if (!Inside(col, row)) return Cell{};
    // The last cell, column 79 of row 24, gives (24 * 80 + 79) * 2 = 3998, with its attribute at
    // 3999.
    int i = Index(col, row);
    // These are two separate loads, so a concurrent Set can leave the character and attribute from
    // different writes.
    return Cell{bytes_[i].load(std::memory_order_relaxed),
                bytes_[i + 1].load(std::memory_order_relaxed)};
}

void ScreenArray::Set(int col, int row, Cell cell) {
    if (!Inside(col, row)) return;
    int i = Index(col, row);
    bytes_[i].store(cell.Char, std::memory_order_relaxed);
    bytes_[i + 1].store(cell.Attr, std::memory_order_relaxed);
    Touch();
}

void ScreenArray::SetChar(int col, int row, uint8_t ch) {
    if (!Inside(col, row)) return;
    bytes_[Index(col, row)].store(ch, std::memory_order_relaxed);
    Touch();
}

void ScreenArray::SetAttr(int col, int row, uint8_t attr) {
    if (!Inside(col, row)) return;
    bytes_[Index(col, row) + 1].store(attr, std::memory_order_relaxed);
    Touch();
}

void ScreenArray::Fill(Cell cell) {
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col) Set(col, row, cell);
}

}  // namespace teskalo
