#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {
// Runs until a key is pressed; the key stays waiting for the caller.
void ScreenSaver(Context& ctx, const std::string& text);
}  // namespace teskalo
