#pragma once
// The dialog of the contest-entry files (EDI, Cabrillo): contest name, section,
// TX/RX, antenna, antenna height, power and club, in this order, each offered
// as last used (by this dialog, REPORT or PRINTLOG, or in an earlier run).

#include <string>

#include "model/context.h"

namespace teskalo {

// Enter and Down go to the next field, Tab and Up back to the one before;
// Enter on the last field keeps the values in ctx.Settings.Details and returns
// true. Esc returns false and leaves them as they were.
bool ContestEntryDialog(Context& ctx, const std::string& title);

}  // namespace teskalo
