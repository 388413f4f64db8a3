#pragma once
// The received number of a log row. The entry row's waits in the Logbook until
// its contact is stored; an earlier contact's lives in the log's extras and is
// revised there in place, as the contact's record is revised in its slot.

#include <string>

#include "model/context.h"

namespace teskalo {

// The key of the contact in slot `slot` of the band log file in use.
ContactKey SlotContactKey(const Context& ctx, int slot);
// The number shown and edited in the row of slot `slot`; empty when none.
std::string RowRcvdNumber(const Context& ctx, int slot);
void SetRowRcvdNumber(Context& ctx, int slot, const std::string& number);

}  // namespace teskalo
