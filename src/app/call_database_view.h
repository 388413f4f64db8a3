#pragma once
// The call/locator database as the operator sees it: the locators found when
// the CALL field is left, the Alt-D search, the DBASE command.

#include <string>

#include "model/context.h"

namespace teskalo {

// Looks the call up and writes every locator found in the red area (screen
// columns 1..56, rows 19..25) over the check window; the entry row's LOC is
// filled as LookupCall does.
void ShowCallLookup(Context& ctx, const std::string& call, bool partialCheck);
// The box that says CALL_LOC.DAT holds more lines than can be kept.
void TellCallDatabaseTooLong(Context& ctx);
// Alt-D: asks for a text and lists every entry holding it, 22 to a page.
void SearchDatabase(Context& ctx);
// The DBASE command: the database on or off, shown at (46, 7) of the header.
void DbaseCommand(Context& ctx);

}  // namespace teskalo
