#include "database/call_loc_database.h"

#include <algorithm>

namespace teskalo {

// The database file and its searches arrive with the database; until then the
// log runs as with the database off and nothing is read or written.
void OpenCallDatabase(Context&) {}
void SaveCallDatabase(Context&) {}
void LookupCall(Context& ctx, const std::string&) { ctx.Db.Found = false; }

bool IsNewLocatorForCall(const Context& ctx, const std::string& locator) {
    return std::find(ctx.Db.FoundLocators.begin(), ctx.Db.FoundLocators.end(), locator) ==
           ctx.Db.FoundLocators.end();
}

void AddCallLocator(Context&, const std::string&, const std::string&) {}
void ClearFoundLocators(Context& ctx) {
    ctx.Db.FoundLocators.clear();
    ctx.Db.Found = false;
}
void SearchDatabase(Context&) {}

}  // namespace teskalo
