#pragma once
#include "model/context.h"

namespace teskalo {
// The Alt-S search: asks for up to 12 characters, then steps the log window
// back from the current contact to each earlier contact that matches, marks
// it with a magenta triangle after the call and waits for a key; Esc (or
// reaching contact 1) ends the search with that contact current. The entry
// loop then enters its CALL field.
void SearchLog(Context& ctx);
}  // namespace teskalo
