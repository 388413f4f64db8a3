#pragma once
#include <cstdint>
#include <string>

#include "model/context.h"

namespace teskalo {
// The notebook of stations to work: 300 entries of call, locator, QRB and
// remarks, in memory only.

// Empties the 300 entries (band change, start-up); CurrentNote and NoteCount stay.
void ClearNotebook(Context& ctx);
NotebookEntry& CurrentNoteEntry(Context& ctx);
// The current entry's QRB from the own position, without the scoring's cap;
// 0 for a locator that is not valid (which is kept all the same).
uint16_t ComputeNoteQrb(Context& ctx);
// Enter in the remarks: on to the next entry, NoteCount following. False on
// entry 300, which has no entry after it and stays current.
bool AdvanceNote(Context& ctx);
// Ctrl-Enter: the current entry's call and locator into the log's entry row.
void CopyNoteToLog(Context& ctx);
}  // namespace teskalo
