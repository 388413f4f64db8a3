#pragma once
#include <string>
#include <vector>

#include "model/context.h"

namespace teskalo {
// Asks "  Are you sure ?  (Y/N) "; on Y or Enter shuts down and throws
// ProgramExit{0}; otherwise empties the CALL column of the row and returns.
// When a file cannot be written the failure stays on the bottom line and the
// question is asked again: Y quits with the file as it was before the run
// (ProgramExit{1} naming what is not saved), N goes back to the contest.
void ConfirmQuit(Context& ctx);
// The end of every run, the confirmed quit and an exit signal alike: the key
// line up and the ticks stopped first, then the parameter file, the band log,
// the per-contact and settings files and, when the database is on,
// CALL_LOC.DAT, each tried even when one before it failed. Returns the
// failures told as on the bottom line; empty when everything is on disk.
std::vector<std::string> Shutdown(Context& ctx);
}  // namespace teskalo
