/*
 * Works on the notebook entry that CurrentNote selects: computes its distance, moves on to the
 * next and hands it to the log.
 */
#include "database/notebook.h"

#include <algorithm>

#include "model/locator.h"

namespace teskalo {

NotebookEntry& CurrentNoteEntry(Context& ctx) {
    // CurrentNote is the index itself and AdvanceNote lets it reach kNotebookEntries, so Entries
    // needs one element more than that.
    return ctx.Notes.Entries[static_cast<size_t>(ctx.Notes.CurrentNote)];
}

uint16_t ComputeNoteQrb(Context& ctx) {
    NotebookEntry& e = CurrentNoteEntry(ctx);
    e.Qrb = IsBadLocator(e.Loc, EmptyLocatorMark)
                ? 0
                : QrbAndAzimuth(ctx.OwnPosition, LocatorToPosition(e.Loc)).DistanceKm;
    return e.Qrb;
}

bool AdvanceNote(Context& ctx) {
    NotebookState& n = ctx.Notes;
    if (n.CurrentNote >= kNotebookEntries) return false;
    ++n.CurrentNote;
    // Moving from 3 to 4 with a NoteCount of 10 leaves it at 10.
    n.NoteCount = std::max(n.NoteCount, n.CurrentNote);
    return true;
}

void CopyNoteToLog(Context& ctx) {
    const NotebookEntry& e = CurrentNoteEntry(ctx);
    // NextQso, not CurrentQso, so an earlier contact being edited is not overwritten.
    QsoRecord& r = ctx.Log.Slot(ctx.Log.NextQso);
    TickGuard guard(ctx.TickMutex);  // the keyer's macros read the call
    r.Call = e.Call;
    r.Loc = e.Loc;
}

void ClearNotebook(Context& ctx) {
    for (auto& e : ctx.Notes.Entries) e = NotebookEntry{};
}

}  // namespace teskalo
