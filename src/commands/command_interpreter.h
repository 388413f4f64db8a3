#pragma once
// Commands typed into the CALL field.

#include <string>

#include "core/context.h"

namespace teskalo {

// True when the text was a command (or empty) and has been carried out.
bool CommandInterpreter(Context& ctx, const std::string& text);

}  // namespace teskalo
