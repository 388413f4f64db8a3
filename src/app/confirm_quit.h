#pragma once
#include "model/context.h"

namespace teskalo {
// Asks "  Are you sure ?  (Y/N) "; on Y or Enter shuts down and throws
// ProgramExit{0}; otherwise empties the CALL column of the row and returns.
void ConfirmQuit(Context& ctx);
// The shutdown: sending aborted, port released, ticks removed, screen cleared,
// parameter file, band log, per-contact file, settings file and database written.
void Shutdown(Context& ctx);
}  // namespace teskalo
