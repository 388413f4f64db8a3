#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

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

namespace {

// "YYMMDDHHMM" of a contact, so that times compare as texts.
std::string TimeKey(const QsoRecord& r) {
    const std::string date = r.Date.Str();
    auto pair = [&date](size_t at) {
        return at < date.size() ? date.substr(at, 2) : std::string("00");
    };
    return pair(4) + pair(2) + pair(0) + r.Time.Str();
}

}  // namespace

bool CameFirstAtAnotherPosition(const QsoRecord& other, const QsoRecord& own) {
    const std::string theirs = TimeKey(other), ours = TimeKey(own);
    return theirs < ours || (theirs == ours && own.Points == 0);
}

namespace {

struct Matcher {
    Matcher(const std::string& call, const std::string& bandLabel)
        : Call(call), BandLabel(bandLabel), Normalised(NormaliseCall(call)) {}

    const std::string& Call;
    const std::string& BandLabel;
    const std::string Normalised;
    DupeCheck Result;

    void Add(int slot, const std::string& position, const QsoRecord& r) {
        if (NormaliseCall(r.Call.Str()) == Normalised && r.Band == BandLabel) {
            Result.Dupe = true;
            Result.Lines.push_back({slot, position, r, true});
        } else if (!Result.Dupe && r.Call.Str().find(Call) != std::string::npos) {
            Result.Lines.push_back({slot, position, r, false});
        }
    }
};

}  // namespace

std::function<bool(size_t)> DupesOfOtherPositions(const Context& ctx,
                                                  std::span<const QsoRecord> slots) {
    if (ctx.Net.Others.empty()) return {};
    // The earliest of the other positions' contacts with each station on each
    // band, found once, so a recount is not the log times every other contact.
    using Station = std::pair<std::string, std::string>;  // band label, normalised call
    auto earliest = std::make_shared<std::map<Station, const QsoRecord*>>();
    for (const auto& [key, other] : ctx.Net.Others) {
        const QsoRecord*& first =
            (*earliest)[{other.Record.Band.Str(), NormaliseCall(other.Record.Call.Str())}];
        if (!first || TimeKey(other.Record) < TimeKey(*first)) first = &other.Record;
    }
    return [earliest, slots](size_t i) {
        const QsoRecord& r = slots[i];
        const auto found = earliest->find({r.Band.Str(), NormaliseCall(r.Call.Str())});
        return found != earliest->end() && CameFirstAtAnotherPosition(*found->second, r);
    };
}

DupeCheck FindDuplicates(const Context& ctx, const std::string& call,
                         const std::string& bandLabel) {
    if (call.empty()) return {};
    const Logbook& log = ctx.Log;
    Matcher match(call, bandLabel);
    // Only contacts logged before the one being edited count, so the first
    // contact with a call is never its own dupe.
    const int last = std::min<int>(
        {log.CurrentQso - 1, log.NextQso - 1, static_cast<int>(log.Slots.size()) - 1});
    for (int n = 1; n <= last; ++n) match.Add(n, "", log.Slot(n));
    // A revised contact keeps its time: another position's contact from a
    // later minute came after it and makes it no dupe.
    const bool revising = log.CurrentQso < log.NextQso;
    const std::string edited = revising ? TimeKey(log.Slot(log.CurrentQso)) : std::string();
    for (const auto& [key, other] : ctx.Net.Others) {
        if (revising && TimeKey(other.Record) > edited) continue;
        match.Add(0, other.Position, other.Record);
    }
    return std::move(match.Result);
}

}  // namespace teskalo
