#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/context.h"

namespace teskalo {
// The Alt-N notebook of stations to work: 300 lines of call, locator, QRB and
// remarks in a window of five lines, with its help popup. Ctrl-J (what a
// terminal sends for Ctrl-Enter) copies call and locator into the entry row,
// where they show at once; Esc closes. Finishing line 300 stays
// on line 300. The entry loop then enters the CALL field again.
void OpenNotebook(Context& ctx);

// The editor of a notebook field: like the form editor (capitals, overwriting,
// Backspace, Delete, Left, Right; Enter 0, Tab 1, Esc 5), with Up and Down
// moving the current entry (code 3) and Ctrl-Enter (character 10) code 2.
// Typing is taken while the text is shorter than `width`; it holds `capacity`.
uint8_t NoteFieldEditor(Context& ctx, int column, int row, int width, size_t capacity,
                        std::string& text);
void DrawNotebook(Context& ctx);
void RedrawNotes(Context& ctx, bool currentOnTop);
void NoteUp(Context& ctx);
void NoteDown(Context& ctx);
}  // namespace teskalo
