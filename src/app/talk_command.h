#pragma once
// The TALK command: a line of up to 60 characters to every other position.
// The CALL field cannot hold it, so TALK asks for the line in a popup.

#include "model/context.h"

namespace teskalo {

// Asks for the line and sends it; Esc or an empty line sends nothing. The
// bottom line tells when there is no network or the link is down.
void TalkCommand(Context& ctx);

}  // namespace teskalo
