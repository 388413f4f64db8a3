/*
 * Keeps a cursor inside a one-based window and turns output into cells of the shared screen array,
 * which takes zero-based positions. Text goes through WriteChar, which advances the cursor and
 * leaves line ends to NewLine, and that scrolls only on the window's last row. Typed lines are
 * echoed the same way, so long input wraps and scrolls like output.
 */
#include "platform/term/console.h"

#include "platform/keys/keyboard.h"

namespace teskalo {

void Console::Window(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
        top > bottom)
        return;
    window_ = WindowRect{left, top, right, bottom};
    x_ = 1;
    y_ = 1;
}

void Console::GotoXY(int x, int y) {
    if (x < 1 || y < 1 || x > window_.Width() || y > window_.Height()) return;
    x_ = x;
    y_ = y;
}

void Console::TextColor(int colour) {
    // The mask 0x8F takes the blink bit along with the foreground, so a colour without 128 ends
    // blinking: attribute 0x97 with colour 14 becomes 0x1E.
    attr_ = static_cast<uint8_t>((attr_ & 0x70) | (colour & 0x8F));
}

void Console::TextBackground(int colour) {
    attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((colour & 7) << 4));
}

void Console::ClrScr() {
    for (int row = window_.Top; row <= window_.Bottom; ++row)
        for (int col = window_.Left; col <= window_.Right; ++col)
            screen_.Set(col - 1, row - 1, Cell{' ', attr_});
    x_ = 1;
    y_ = 1;
}

void Console::ClrEol() {
    for (int col = window_.Left - 1 + x_; col <= window_.Right; ++col)
        screen_.Set(col - 1, window_.Top - 1 + y_ - 1, Cell{' ', attr_});
}

void Console::ScrollUp() {
    // Top to bottom, so each row is copied before it is overwritten; the one-based row, used as a
    // zero-based source index, names the row below.
    for (int row = window_.Top; row < window_.Bottom; ++row)
        for (int col = window_.Left; col <= window_.Right; ++col)
            screen_.Set(col - 1, row - 1, screen_.Get(col - 1, row));
    for (int col = window_.Left; col <= window_.Right; ++col)
        screen_.Set(col - 1, window_.Bottom - 1, Cell{' ', attr_});
}

void Console::NewLine() {
    x_ = 1;
    if (y_ < window_.Height())
        ++y_;
    else
        ScrollUp();
}

void Console::WriteChar(uint8_t ch) {
    screen_.Set(CursorScreenColumn(), CursorScreenRow(), Cell{ch, attr_});
    // The wrap comes as soon as the last column is filled, so a character in the bottom right
    // corner scrolls the window at once.
    if (x_ < window_.Width())
        ++x_;
    else
        NewLine();
}

void Console::Write(std::string_view text) {
    for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

void Console::WriteAt(int x, int y, std::string_view text) {
    GotoXY(x, y);
    Write(text);
}

void Console::WriteNumber(long value, int width) {
    Write(PadNumber(value, width));
}

std::string Console::ReadLine(Keyboard& keyboard, int maxLength) {
    // Only a call with true can return nullopt, so a string is present here.
    return *ReadTypedLine(keyboard, maxLength, false);
}

std::optional<std::string> Console::ReadLineOrEsc(Keyboard& keyboard, int maxLength) {
    return ReadTypedLine(keyboard, maxLength, true);
}

std::optional<std::string> Console::ReadTypedLine(Keyboard& keyboard, int maxLength,
                                                  bool escGivesUp) {
    std::string line;
    for (;;) {
        const PcKey key = keyboard.Read();
        if (key.Extended) continue;  // extended keys do nothing here
        const int k = key.Code;
        if (k == key::kEsc && escGivesUp) return std::nullopt;
        if (k == key::kEnter) {
            NewLine();  // as a typed line ends on the terminal
            break;
        }
        if (k == key::kBackspace || k == 127) {
            if (!line.empty()) {
                line.pop_back();
                if (x_ > 1) {
                    --x_;
                    screen_.Set(CursorScreenColumn(), CursorScreenRow(), Cell{' ', attr_});
                }
            }
            continue;
        }
        // Enter and Backspace are handled above and still work on a full line; Esc that does not
        // give up is dropped here as a control code.
        if (k < 32 || static_cast<int>(line.size()) >= maxLength) continue;
        line.push_back(static_cast<char>(k));
        WriteChar(static_cast<uint8_t>(k));
    }
    return line;
}

}  // namespace teskalo
