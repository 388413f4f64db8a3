// The screen saver: the screen goes black and one line of text falls down it,
// row by row, in a random column and colour, until a key is waiting. Only the
// colour bytes outside the text are blanked, so the saved characters stay in
// place, invisible, and the whole screen is put back from a copy at the end.

#include "screen/screen_saver.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "screen/popup.h"

namespace teskalo {
namespace {

constexpr int kCells = kScreenColumns * kScreenRows;
// The text must leave the first two columns of its row free.
constexpr int kMaxTextLength = kScreenColumns - 2;
// Above the last cell: the next frame chooses a new place.
constexpr uint16_t kChooseNewPlace = kCells + 1;

using ScreenCopy = std::array<Cell, kCells>;

ScreenCopy CopyScreen(const ScreenArray& screen) {
    ScreenCopy copy;
    for (int i = 0; i < kCells; ++i)
        copy[static_cast<size_t>(i)] = screen.Get(i % kScreenColumns, i / kScreenColumns);
    return copy;
}

void PutScreen(ScreenArray& screen, const ScreenCopy& copy) {
    for (int i = 0; i < kCells; ++i)
        screen.Set(i % kScreenColumns, i / kScreenColumns, copy[static_cast<size_t>(i)]);
}

// A whole number from 0 to n - 1.
int RandomBelow(Context& ctx, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(ctx.Random);
}

struct FallingLine {
    std::string Text;
    uint16_t FallPosition = kChooseNewPlace;  // the text fills cells FallPosition + 1 onwards
    uint8_t FallColour = 1;                   // 1..14: never black, never white
};

void ChooseNewPlace(Context& ctx, FallingLine& line) {
    const int n = static_cast<int>(line.Text.size());
    line.FallPosition = static_cast<uint16_t>(RandomBelow(ctx, kMaxTextLength + 1 - n) + 1);
    line.FallColour = static_cast<uint8_t>(RandomBelow(ctx, 14) + 1);
}

// Blacks out every cell but the text's, and writes the text in its colour.
void DrawFallingLine(ScreenArray& screen, const FallingLine& line) {
    const int textStart = line.FallPosition + 1;
    const int textEnd = textStart + static_cast<int>(line.Text.size());  // one past the text
    for (int i = 0; i < kCells; ++i) {
        const int col = i % kScreenColumns;
        const int row = i / kScreenColumns;
        if (i >= textStart && i < textEnd)
            screen.Set(col, row,
                       Cell{static_cast<uint8_t>(line.Text[static_cast<size_t>(i - textStart)]),
                            line.FallColour});
        else
            screen.SetAttr(col, row, 0);
    }
}

// One frame: place, draw, wait (long on the top row, short further down), move a row down.
void RunFrame(Context& ctx, FallingLine& line) {
    if (line.FallPosition > kCells) ChooseNewPlace(ctx, line);
    DrawFallingLine(ctx.Con.Screen(), line);
    ctx.DelayMs(static_cast<uint32_t>(2500 / line.FallPosition + 140));
    line.FallPosition = static_cast<uint16_t>(line.FallPosition + kScreenColumns);
}

}  // namespace

void ScreenSaver(Context& ctx, const std::string& text) {
    ScreenArray& screen = ctx.Con.Screen();
    const ScreenCopy copy = CopyScreen(screen);
    const WindowState window = SaveWindowState(ctx.Con);
    const CursorShape cursor = ctx.Con.GetCursorShape();
    // A cursor blinking on the black screen would give the saver away.
    ctx.Con.SetCursorShape(CursorShape::Hidden);

    // Longer text than the banner could not start at column 3 and end by column 80.
    FallingLine line{text.substr(0, kMaxTextLength)};
    do {
        RunFrame(ctx, line);
    } while (!ctx.Keys.KeyPressed());  // the key stays waiting for the CALL field

    // The clock's cells come back with the time of the call; the next clock
    // display, a fraction of a second later, writes the current time again.
    PutScreen(screen, copy);
    RestoreWindowState(ctx.Con, window);
    ctx.Con.SetCursorShape(cursor);
}

}  // namespace teskalo
