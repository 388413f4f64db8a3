/*
 * Stars the log window's contacts whose slots are in the unsaved set, and blanks the others to
 * erase an old star.
 */
#include "screen/unsaved_mark.h"

#include "screen/log_window.h"
#include "screen/popup.h"

namespace teskalo {

int UnsavedMarkColumn(const Context& ctx) {
    return ContactLineColumns(ctx).Number + 4;  // the number is four digits wide
}

void DrawUnsavedMark(Context& ctx, int slot, int line) {
    const bool unsaved = ctx.Unsaved.Contacts.contains(slot);
    PutLogText(ctx, UnsavedMarkColumn(ctx), line, unsaved ? "*" : " ");
}

void ShowUnsavedMarks(Context& ctx) {
    const WindowState saved = SaveWindowState(ctx.Con);
    SelectLogWindow(ctx);
    const Logbook& log = ctx.Log;
    for (int line = 1; line <= kLogWindowLines; ++line) {
        const int slot = log.CurrentQso - log.CurrentRow + line;
        // Skips lines without a completed contact, such as the entry row at NextQso.
        if (slot >= 1 && slot < log.NextQso) DrawUnsavedMark(ctx, slot, line);
    }
    RestoreWindowState(ctx.Con, saved);
}

}  // namespace teskalo
