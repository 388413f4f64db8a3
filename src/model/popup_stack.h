#pragma once
// The stack of open popup windows: each saves the screen under its rectangle
// and the caller's window state until it is closed. The drawing lives with the
// screen widgets; the stack is part of the program's state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/term/console.h"

namespace teskalo {

struct WindowState {
    WindowRect Window;
    int CursorX = 1, CursorY = 1;
    uint8_t Attr = 7;
};

struct PopupWindow {
    WindowState Caller;  // the caller's window at the moment of opening
    std::string Title;   // cut to 63 characters
    uint8_t TitleAttr = 0;
    uint8_t FrameAttr = 0;
    std::vector<Cell> Saved;  // the whole rectangle, frame included, row by row
};

class PopupStack {
  public:
    // Opens a popup on the screen rectangle; the current window becomes its interior.
    void OpenPopup(Console& console, int left, int top, int right, int bottom,
                   const std::string& title, uint8_t titleAttr, uint8_t frameAttr);
    // Closes the top popup and restores the screen and the caller's window; no-op when empty.
    void ClosePopup(Console& console);
    size_t Depth() const { return stack_.size(); }

  private:
    std::vector<std::unique_ptr<PopupWindow>> stack_;
};

}  // namespace teskalo
