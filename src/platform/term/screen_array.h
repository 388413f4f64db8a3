#pragma once
// The program's text screen memory: 80 x 25 cells of a CP437 character byte and
// an attribute byte (foreground bits 0-3, background bits 4-6, blink bit 7).
// Console writes, popups, the clock in the top row and the screen saver all work
// here; only the terminal front end turns it into terminal output.
//
// The clock tick writes eight character bytes of the top row from the tick
// thread while the main thread draws and reads, so every byte is a relaxed
// atomic: plain moves on x86, but no data race for the compiler or TSan.

#include <array>
#include <atomic>
#include <cstdint>

namespace teskalo {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
    uint8_t Char = ' ';
    uint8_t Attr = 7;
    bool operator==(const Cell&) const = default;
};

class ScreenArray {
  public:
    ScreenArray();
    // Zero-based column 0..79 and row 0..24; positions outside are ignored / read as blank.
    Cell Get(int col, int row) const;
    void Set(int col, int row, Cell cell);
    void SetChar(int col, int row, uint8_t ch);
    void SetAttr(int col, int row, uint8_t attr);
    void Fill(Cell cell);

    // Bumped on every change so the front end can skip an unchanged screen.
    uint64_t Generation() const { return generation_.load(std::memory_order_relaxed); }

  private:
    static bool Inside(int col, int row) {
        return col >= 0 && col < kScreenColumns && row >= 0 && row < kScreenRows;
    }
    static int Index(int col, int row) { return (row * kScreenColumns + col) * 2; }
    void Touch() { generation_.fetch_add(1, std::memory_order_relaxed); }

    std::array<std::atomic<uint8_t>, kScreenColumns * kScreenRows * 2> bytes_;
    std::atomic<uint64_t> generation_{0};
};

}  // namespace teskalo
