#pragma once
#include "core/context.h"

namespace teskalo {
// The DBASE command: switches the call/locator database on or off, loading or
// saving CALL_LOC.DAT, and shows the state in the header.
void DbaseCommand(Context& ctx);
}  // namespace teskalo
