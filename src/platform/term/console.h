#pragma once
// The text console the program is written against: a current window on the
// screen array (clipping, clearing, scrolling up at its bottom), a cursor inside
// it, a text attribute, text output, a typed line with echo, and the cursor
// shape. Positions are one-based and relative to the current window unless a
// name says "screen".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/term/screen_array.h"
#include "platform/text/pad_number.h"  // for the number fields written on the console

namespace teskalo {

class Keyboard;

enum class CursorShape { Underline, Block, Hidden };

// Window corners in one-based screen columns and rows, inclusive.
struct WindowRect {
    int Left = 1, Top = 1, Right = kScreenColumns, Bottom = kScreenRows;
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
    bool operator==(const WindowRect&) const = default;
};

class Console {
  public:
    explicit Console(ScreenArray& screen) : screen_(screen) {}

    ScreenArray& Screen() { return screen_; }
    const ScreenArray& Screen() const { return screen_; }

    // Sets the window (screen coordinates); ignored when out of range. Cursor to 1,1.
    void Window(int left, int top, int right, int bottom);
    WindowRect CurrentWindow() const { return window_; }
    // Sets the window without moving the cursor (restoring a saved state).
    void SetWindowKeepCursor(WindowRect rect) { window_ = rect; }

    void GotoXY(int x, int y);  // ignored outside the window
    int WhereX() const { return x_; }
    int WhereY() const { return y_; }

    void TextColor(int colour);       // foreground 0..15 (+128 blink)
    void TextBackground(int colour);  // background 0..7
    uint8_t TextAttr() const { return attr_; }
    void SetTextAttr(uint8_t attr) { attr_ = attr; }

    void ClrScr();  // clears the window with the text attribute, cursor to 1,1
    void ClrEol();  // clears from the cursor to the window's right edge

    // Writes the bytes as CP437 glyphs (control codes too) at the cursor,
    // wrapping at the right edge and scrolling at the bottom.
    void Write(std::string_view text);
    void WriteChar(uint8_t ch);
    // GotoXY, then Write.
    void WriteAt(int x, int y, std::string_view text);
    // Writes a number right-aligned in `width` places (no padding for 0).
    void WriteNumber(long value, int width = 0);
    // A line end: cursor to the start of the next line, scrolling on the last.
    void NewLine();

    // Reads a line with echo; Backspace deletes; Enter ends. At most maxLength characters.
    std::string ReadLine(Keyboard& keyboard, int maxLength = 255);
    // As ReadLine, but Esc gives the line up: nothing is returned.
    std::optional<std::string> ReadLineOrEsc(Keyboard& keyboard, int maxLength = 255);

    void SetCursorShape(CursorShape shape) { cursorShape_ = shape; }
    CursorShape GetCursorShape() const { return cursorShape_; }
    // The cursor in zero-based screen coordinates, for the front end.
    int CursorScreenColumn() const { return window_.Left - 1 + x_ - 1; }
    int CursorScreenRow() const { return window_.Top - 1 + y_ - 1; }

    // Scrolls the window contents up by one line and blanks its last line.
    void ScrollUp();

  private:
    std::optional<std::string> ReadTypedLine(Keyboard& keyboard, int maxLength, bool escGivesUp);

    ScreenArray& screen_;
    WindowRect window_;
    int x_ = 1, y_ = 1;
    uint8_t attr_ = 7;
    CursorShape cursorShape_ = CursorShape::Underline;
};

}  // namespace teskalo
