/*
 * Tests one log slot at a time against a search text, case-sensitively and without changing the
 * log.
 */
#include "database/log_search.h"

#include <algorithm>

namespace teskalo {

bool MatchesSearch(const Context& ctx, int slot, const std::string& text) {
    if (text.empty()) return false;
    const QsoRecord& r = ctx.Log.Slot(slot);
    std::string number = r.Number.Str();
    number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
    // The number must agree as a whole: "17" finds neither "017" nor "117".
    return number == text || r.Call.Str().find(text) != std::string::npos ||
           r.Loc.Str().find(text) != std::string::npos;
}

}  // namespace teskalo
