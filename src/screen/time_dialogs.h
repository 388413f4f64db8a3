#pragma once
#include "model/context.h"

namespace teskalo {
// The " GMT OK? " confirmation of the program's clock.
void GmtDialog(Context& ctx);
// Alt-F: the date and time of an earlier contact.
void EditQsoDateTime(Context& ctx);
}  // namespace teskalo
