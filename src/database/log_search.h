#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {
// The match test of the Alt-S search: contact `slot` matches when its number
// without spaces equals the text or its call or locator holds the text (an
// empty text matches nothing).
bool MatchesSearch(const Context& ctx, int slot, const std::string& text);
}  // namespace teskalo
