#pragma once
// A one-line text input inside the current window.

#include <string>

#include "model/context.h"

namespace teskalo {

// Edits a text in a field of maxLength + 1 cells at window position (x, y):
// the first typed character replaces `initial`, Backspace deletes the last
// character, extended keys are discarded with the type-ahead, and the field
// keeps only the last maxLength characters typed. Enter returns the text, Esc
// an empty text.
std::string LineInput(Context& ctx, int x, int y, int maxLength, const std::string& initial);

}  // namespace teskalo
