#pragma once
#include "model/context.h"

namespace teskalo {
// The entry loop; leaves only by ProgramExit (quit) or a RuntimeError.
[[noreturn]] void RunEntryLoop(Context& ctx);
// The completion of the contact in slot CurrentQso (Enter in LOC). Returns false
// when the locator was refused and the operator stays in LOC.
bool CompleteContact(Context& ctx);
// The completion without the move to the next row: the contact in slot
// CurrentQso scored, its totals, the statistics panel, and the record stored
// (a new contact stamped with the time first). Returns false, with Loc
// emptied, when the locator was refused.
bool ScoreAndStoreContact(Context& ctx);
}  // namespace teskalo
