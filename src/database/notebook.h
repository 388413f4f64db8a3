#pragma once
#include "core/context.h"

namespace teskalo {
// The Alt-N notebook of stations to work.
void OpenNotebook(Context& ctx);
// Empties the 300 entries (band change, start-up).
void ClearNotebook(Context& ctx);
}  // namespace teskalo
