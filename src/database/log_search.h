#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {
// The Alt-S search: asks for up to 12 characters, then steps the log window
// back from the current contact to each earlier contact that matches, marks
// it and waits for a key; Esc (or reaching contact 1) ends the search with
// that contact current. The entry loop then enters its CALL field.
void SearchLog(Context& ctx);
// Contact `slot` matches when its number without spaces equals the text or
// its call or locator holds the text (an empty text matches nothing). A match
// is marked with a magenta triangle after the call on the current window line.
bool MatchesSearch(Context& ctx, int slot, const std::string& text);
}  // namespace teskalo
