#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {
// Shows a short message on screen row 19 in the area of columns 14..50, white
// on magenta, cleared whole first: a space and the first 35 characters of the
// text with a..z upper-cased. Returns at once; the message stays until
// overwritten. The log window (green) is current again afterwards.
void MessageLine(Context& ctx, const std::string& text);
// A framed box on rows 21..23 centred on column 32, as wide as the text (at
// most 56 characters) needs, with the title over the frame; waits for one key,
// restores the screen beneath and returns the key's character (0 for an
// extended key, whose scan code stays waiting).
int MessageBox(Context& ctx, const std::string& text, const std::string& title);
}  // namespace teskalo
