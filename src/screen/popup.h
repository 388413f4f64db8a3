#pragma once
// Popup windows over the text screen: each saves the screen under its
// rectangle and the caller's window state, draws a double frame with a centred
// title and leaves its interior as the current window. Popups nest; the one
// below shows a single frame while another is open.

#include <cstdint>
#include <string>
#include <vector>

#include "model/popup_stack.h"
#include "platform/term/console.h"

namespace teskalo {

inline constexpr char kSingleFrame[] = "\xDA\xC4\xBF\xB3\xB3\xC0\xC4\xD9";  // ┌─┐││└─┘
inline constexpr char kDoubleFrame[] = "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC";  // ╔═╗║║╚═╝

WindowState SaveWindowState(const Console& console);
void RestoreWindowState(Console& console, const WindowState& state);
// Frames the current window (title centred over the top edge) and shrinks it by one cell.
void DrawFrame(Console& console, const std::string& title, const char* frameChars,
               uint8_t titleAttr, uint8_t frameAttr);
// Enlarges the current window by one cell on every side.
void GrowWindow(Console& console);
// Direct cell writes at window positions, clipped at the right edge, cursor unmoved.
void WriteTextAt(Console& console, int column, int row, const std::string& text, uint8_t attr);
void FillCellsAt(Console& console, int column, int row, int count, uint8_t ch, uint8_t attr);
size_t ScreenRectSize(const Console& console);  // bytes of a saved copy of the window
std::vector<Cell> SaveScreenRect(const Console& console);
void RestoreScreenRect(Console& console, const std::vector<Cell>& cells);

}  // namespace teskalo
