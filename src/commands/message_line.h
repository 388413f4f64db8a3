#pragma once
#include <string>

#include "core/context.h"

namespace teskalo {
// Shows a short message (at most 35 characters, upper-cased) on screen row 19
// and returns at once.
void MessageLine(Context& ctx, const std::string& text);
// A framed box with a title and a text; returns the first key's character
// (0 for an extended key, whose scan code stays waiting).
int MessageBox(Context& ctx, const std::string& text, const std::string& title);
}  // namespace teskalo
