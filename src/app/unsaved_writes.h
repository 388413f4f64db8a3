#pragma once
// A write that fails never stops the contest: what it held stays in memory
// (a contact on screen with its "*" mark), the bottom line says which file
// failed and why, and it is written again at the next contact, at SAVE typed
// in CALL, and at quit. The files on disk stay as they were until then.

#include <string>

#include "model/context.h"
#include "platform/files/runtime_error.h"

namespace teskalo {

// The bottom line's text for a failed file operation: operation, file and
// reason, cut to the line.
std::string FileFailureText(const RuntimeError& e);
void ReportFileFailure(Context& ctx, const RuntimeError& e);

// Writes the completed contact in slot `n` and its extras; what fails is kept
// as unsaved. Contacts left unsaved before it are written first, and a new
// contact is never written past one of them, so the file has no gap.
void StoreContactOrKeep(Context& ctx, int n, bool isNew);
// The extras of the earlier contact in slot `n` changed, its record did not:
// NAME.QSX is rewritten at once (kept as unsaved when that fails) and the
// contact goes to the other positions with them.
void StoreRevisedExtrasOrKeep(Context& ctx, int n);
// Writes whatever is unsaved; true when nothing is left. The first failure is told.
bool RetryUnsavedWrites(Context& ctx);
// The SAVE command: the retry, and what came of it on the message line.
void SaveCommand(Context& ctx);
// Exports read the band log files: false (told) while a contact is only in
// memory, after a retry.
bool ReadyForExport(Context& ctx);
// False while unsaved contacts would be lost by loading another band file: a
// retry comes first, and when it fails a box that needs a key says so and
// which band stays selected.
bool MayLeaveBandFile(Context& ctx, int band);

}  // namespace teskalo
