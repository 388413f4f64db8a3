#pragma once
// The mark of a contact that is in memory but not yet in its band log file: a
// "*" in the blank right after the contact's number, in either line layout.

#include "model/context.h"

namespace teskalo {

// Window column of the mark in the layout in use.
int UnsavedMarkColumn(const Context& ctx);
// Draws the mark of slot `slot` on window line `line`, or the blank when it is saved.
void DrawUnsavedMark(Context& ctx, int slot, int line);
// Draws the marks of every completed contact the log window shows; the
// current window and colours stay as they were.
void ShowUnsavedMarks(Context& ctx);

}  // namespace teskalo
