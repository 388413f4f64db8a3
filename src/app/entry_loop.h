#pragma once
#include "model/context.h"

namespace teskalo {
// The entry loop; leaves only by ProgramExit (quit) or a RuntimeError.
[[noreturn]] void RunEntryLoop(Context& ctx);
// The completion of the contact in slot CurrentQso (Enter in LOC). Returns false
// when the locator was refused and the operator stays in LOC.
bool CompleteContact(Context& ctx);
}  // namespace teskalo
