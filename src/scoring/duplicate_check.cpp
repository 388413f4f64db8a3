#include <algorithm>
#include <string>

#include "scoring/scoring.h"

namespace teskalo {

namespace {

// "DDMMYY" as "DD-MM-YY"; a short date gives short pairs rather than failing.
std::string DateWithDashes(const std::string& date) {
    auto pair = [&date](size_t at) {
        return at < date.size() ? date.substr(at, 2) : std::string();
    };
    return pair(0) + "-" + pair(2) + "-" + pair(4);
}

}  // namespace

std::string CheckLineText(const QsoRecord& r) {
    return std::string(" ").append(r.Number.Size() < 4 ? 4 - r.Number.Size() : 0, ' ') +
           r.Number.Str() + " " + DateWithDashes(r.Date.Str()) + "  " + r.Time.Str() + " " +
           r.Call.Str() + " " + r.RstRcvd.Str() + " " + r.Band.Str() + " " + r.Loc.Str() + " " +
           r.Mode.Str() + " " + std::to_string(r.Points);
}

DupeCheck FindDuplicates(const Context& ctx, const std::string& call,
                         const std::string& bandLabel) {
    DupeCheck result;
    if (call.empty()) return result;
    const Logbook& log = ctx.Log;
    // Only contacts logged before the one being edited count, so the first
    // contact with a call is never its own dupe.
    const int last = std::min<int>(
        {log.CurrentQso - 1, log.NextQso - 1, static_cast<int>(log.Slots.size()) - 1});
    const std::string normalised = NormaliseCall(call);
    for (int n = 1; n <= last; ++n) {
        const QsoRecord& r = log.Slot(n);
        if (NormaliseCall(r.Call.Str()) == normalised && r.Band == bandLabel) {
            result.Dupe = true;
            result.Lines.push_back({n, true});
        } else if (!result.Dupe && r.Call.Str().find(call) != std::string::npos) {
            result.Lines.push_back({n, false});
        }
    }
    return result;
}

}  // namespace teskalo
