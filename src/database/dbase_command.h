#pragma once
#include "model/context.h"

namespace teskalo {
// The DBASE command's change: toggles DbaseOn. Switching off saves
// CALL_LOC.DAT and frees the entries; switching on loads it, or starts an
// empty database when the file is missing. True when CALL_LOC.DAT holds more
// lines than can be kept, so that it was not rewritten (CallDatabaseTooLongText).
bool ToggleCallDatabase(Context& ctx);
}  // namespace teskalo
