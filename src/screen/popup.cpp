/*
 * Draws framed boxes on the text screen and later puts back the cells they covered. Opening
 * records the caller's window, cursor and attribute, copies the cells of the outer rectangle, then
 * frames it, which leaves the interior as the current window. Closing runs the other way: it grows
 * the interior back to the outer rectangle, writes the copy there and returns the caller's state.
 * The rectangle itself is not stored, so the popup's interior must be the current window again
 * whenever another popup opens over it or it closes.
 */
#include "screen/popup.h"

#include <algorithm>

namespace teskalo {

namespace {

constexpr size_t kMaxTitleLength = 63;

// Frame characters by role, in the order of kSingleFrame / kDoubleFrame.
enum FramePart { kTopLeft, kTop, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight };

// The cast keeps codes above 127 positive where char is signed: the first byte of kDoubleFrame
// becomes 201.
uint8_t FrameChar(const char* frameChars, FramePart part) {
    return static_cast<uint8_t>(frameChars[part]);
}

// Redraws the frame around the current window (a popup's interior) without
// disturbing the caller's cursor: the redraw is bookkeeping, not output.
void RedrawFrame(Console& console, const PopupWindow& popup, const char* frameChars,
                 uint8_t titleAttr) {
    WindowState keep = SaveWindowState(console);
    // DrawFrame works on the outer rectangle and shrinks the window again; the restore then brings
    // back the cursor and attribute.
    GrowWindow(console);
    DrawFrame(console, popup.Title, frameChars, titleAttr, popup.FrameAttr);
    RestoreWindowState(console, keep);
}

}  // namespace

WindowState SaveWindowState(const Console& console) {
    WindowState state;
    state.Window = console.CurrentWindow();
    state.CursorX = console.WhereX();
    state.CursorY = console.WhereY();
    state.Attr = console.TextAttr();
    return state;
}

void RestoreWindowState(Console& console, const WindowState& state) {
    // The window goes first because GotoXY counts from the current window's corner.
    console.SetWindowKeepCursor(state.Window);
    console.GotoXY(state.CursorX, state.CursorY);
    console.SetTextAttr(state.Attr);
}

void DrawFrame(Console& console, const std::string& title, const char* frameChars,
               uint8_t titleAttr, uint8_t frameAttr) {
    const int w = console.CurrentWindow().Width();
    const int h = console.CurrentWindow().Height();
    FillCellsAt(console, 1, 1, 1, FrameChar(frameChars, kTopLeft), frameAttr);
    FillCellsAt(console, 2, 1, w - 2, FrameChar(frameChars, kTop), frameAttr);
    FillCellsAt(console, w, 1, 1, FrameChar(frameChars, kTopRight), frameAttr);

    // The title may cover the top edge but never the corners; max keeps a width below 2 from
    // turning into a huge size_t.
    const std::string shown = title.substr(0, static_cast<size_t>(std::max(w - 2, 0)));
    const int length = static_cast<int>(shown.size());
    // An odd remainder goes to the right: in a box 28 wide, a title of 9 starts at column 10 and
    // ends at 18, with 9 cells before it and 10 after.
    WriteTextAt(console, (w - length) / 2 + 1, 1, shown, titleAttr);

    for (int row = 2; row < h; ++row) {
        FillCellsAt(console, 1, row, 1, FrameChar(frameChars, kLeft), frameAttr);
        FillCellsAt(console, w, row, 1, FrameChar(frameChars, kRight), frameAttr);
    }
    FillCellsAt(console, 1, h, 1, FrameChar(frameChars, kBottomLeft), frameAttr);
    FillCellsAt(console, 2, h, w - 2, FrameChar(frameChars, kBottom), frameAttr);
    FillCellsAt(console, w, h, 1, FrameChar(frameChars, kBottomRight), frameAttr);

    const WindowRect r = console.CurrentWindow();
    console.Window(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

void GrowWindow(Console& console) {
    const WindowRect r = console.CurrentWindow();
    console.Window(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
}

namespace {

// A run of cells at a window position as zero-based screen cells, cut so that
// it ends at the window's right edge; Count is 0 when nothing is to be written.
struct ScreenRun {
    int Column = 0, Row = 0, Count = 0;
};

// Only the right end is clipped; a run that starts outside the window is dropped whole, even if
// part of it would reach inside.
ScreenRun ClipRun(const Console& console, int column, int row, int count) {
    const WindowRect r = console.CurrentWindow();
    if (column < 1 || column > r.Width() || row < 1 || row > r.Height() || count <= 0) return {};
    // In a window on screen columns 14 to 50 (width 37), a run of 20 from column 30 starts at
    // zero-based column 42 and is cut to 8.
    return {r.Left - 1 + column - 1, r.Top - 1 + row - 1, std::min(count, r.Width() - column + 1)};
}

}  // namespace

void FillCellsAt(Console& console, int column, int row, int count, uint8_t ch, uint8_t attr) {
    const ScreenRun run = ClipRun(console, column, row, count);
    for (int i = 0; i < run.Count; ++i)
        console.Screen().Set(run.Column + i, run.Row, Cell{ch, attr});
}

void WriteTextAt(Console& console, int column, int row, const std::string& text, uint8_t attr) {
    const ScreenRun run = ClipRun(console, column, row, static_cast<int>(text.size()));
    for (int i = 0; i < run.Count; ++i)
        console.Screen().Set(run.Column + i, run.Row,
                             Cell{static_cast<uint8_t>(text[static_cast<size_t>(i)]), attr});
}

size_t ScreenRectSize(const Console& console) {
    const WindowRect r = console.CurrentWindow();
    return static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()) * 2;
}

std::vector<Cell> SaveScreenRect(const Console& console) {
    const WindowRect r = console.CurrentWindow();
    std::vector<Cell> cells;
    // Halved because ScreenRectSize counts two bytes a cell: 28 by 4 gives 224 bytes, 112 cells.
    cells.reserve(ScreenRectSize(console) / 2);
    for (int row = r.Top; row <= r.Bottom; ++row)
        for (int col = r.Left; col <= r.Right; ++col)
            cells.push_back(console.Screen().Get(col - 1, row - 1));
    return cells;
}

// Expects the window that was current when the copy was made, as the cells carry no position; a
// shorter copy leaves the remaining cells untouched.
void RestoreScreenRect(Console& console, const std::vector<Cell>& cells) {
    const WindowRect r = console.CurrentWindow();
    size_t i = 0;
    for (int row = r.Top; row <= r.Bottom; ++row)
        for (int col = r.Left; col <= r.Right && i < cells.size(); ++col)
            console.Screen().Set(col - 1, row - 1, cells[i++]);
}

void PopupStack::OpenPopup(Console& console, int left, int top, int right, int bottom,
                           const std::string& title, uint8_t titleAttr, uint8_t frameAttr) {
    auto popup = std::make_unique<PopupWindow>();
    // Saved before the lower frame is redrawn, so the caller's cursor survives.
    popup->Caller = SaveWindowState(console);
    popup->Title = title.substr(0, kMaxTitleLength);
    popup->TitleAttr = titleAttr;
    popup->FrameAttr = frameAttr;

    if (!stack_.empty()) {
        const PopupWindow& below = *stack_.back();
        // Must run while the lower popup's interior is still current, before Window selects the
        // new rectangle. Its title takes the frame's colour until it is on top again.
        RedrawFrame(console, below, kSingleFrame, below.FrameAttr);
    }

    console.Window(left, top, right, bottom);
    // Copied before DrawFrame overwrites these cells.
    popup->Saved = SaveScreenRect(console);
    DrawFrame(console, popup->Title, kDoubleFrame, titleAttr, frameAttr);
    stack_.push_back(std::move(popup));
}

void PopupStack::ClosePopup(Console& console) {
    if (stack_.empty()) return;
    GrowWindow(console);
    RestoreScreenRect(console, stack_.back()->Saved);
    // For a nested popup this makes the lower one's interior current again, which the redraw below
    // depends on.
    RestoreWindowState(console, stack_.back()->Caller);
    stack_.pop_back();

    if (!stack_.empty()) {
        const PopupWindow& below = *stack_.back();
        // The restored cells may include parts of the single frame, so the double one is drawn
        // after them.
        RedrawFrame(console, below, kDoubleFrame, below.TitleAttr);
    }
}

}  // namespace teskalo
