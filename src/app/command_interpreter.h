#pragma once
// Commands typed into the CALL field.

#include <string>
#include <string_view>

#include "model/context.h"

namespace teskalo {

// Carries out the command in the text (only its first 10 characters count) and
// returns true; an empty text is handled too. Any other text is a call: false,
// and nothing changes.
bool CommandInterpreter(Context& ctx, const std::string& text);
// The keyword of the command that the text is, or empty when it is a call.
// Most keywords must be the whole text; CQCQ, SOUND, QRQ and WPM take an argument
// after them (possibly empty), COM and LPT need their port character.
std::string_view MatchCommand(std::string_view text);

}  // namespace teskalo
