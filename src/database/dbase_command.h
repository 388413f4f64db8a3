#pragma once
#include "model/context.h"

namespace teskalo {
// The DBASE command: toggles DbaseOn. Switching off saves CALL_LOC.DAT and
// frees the entries; switching on loads it, or starts an empty database when
// the file is missing. The state is shown at (46, 7) of the header either way.
void DbaseCommand(Context& ctx);
}  // namespace teskalo
