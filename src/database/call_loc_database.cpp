#include "database/call_loc_database.h"

#include <algorithm>
#include <utility>

namespace teskalo {

namespace {

inline constexpr size_t kCallWidth = 8;
inline constexpr size_t kLocatorLength = 6;

int LineLimit(const Context& ctx) {
    return std::min(kMaxDatabaseEntries, ctx.Db.DbCapacity);
}

// Makes the lines the entries (at most the line limit). A line is kept whole,
// so that saving the file never cuts what it held; only its first 19
// characters take part in the searches. True when the lines were more than
// could be kept.
bool AdoptLines(Context& ctx, const std::vector<std::string>& lines) {
    CallLocDatabaseState& db = ctx.Db;
    const size_t kept = std::min(lines.size(), static_cast<size_t>(LineLimit(ctx)));
    db.Entries.assign(lines.begin(), lines.begin() + static_cast<long>(kept));
    db.DbCount = static_cast<int>(kept);
    db.LinesInFile = static_cast<int>(lines.size());
    db.Loaded = true;
    db.StartedEmpty = false;
    db.FullReported = false;
    return lines.size() > kept;
}

// What an entry's call and locator are searched in.
std::string_view SearchedPart(const std::string& entry) {
    return std::string_view(entry).substr(0, kCallLocEntryLength);
}

// The entry row's LOC may take the locators found: it is empty or holds what
// the database put there itself. A locator the operator typed or copied from
// the notebook stays.
bool MayFillLocator(const Context& ctx) {
    if (ctx.Log.CurrentQso != ctx.Log.NextQso) return false;
    const QsoRecord& r = ctx.Log.Slot(ctx.Log.NextQso);
    return r.Loc.Empty() || r.Loc == ctx.Db.FilledLocator;
}

// Remembers one locator of the lookup for the completion.
void NoteFoundLocator(Context& ctx, const std::string& locator, bool fill, bool partialCheck) {
    CallLocDatabaseState& db = ctx.Db;
    ++db.FoundCount;
    db.Found = true;
    if (fill) {
        db.FilledLocator = partialCheck ? std::string() : locator;
        TickGuard guard(ctx.TickMutex);
        ctx.Log.Current().Loc = db.FilledLocator;
    }
    if (db.FoundCount <= kFoundLocatorsCapacity) db.FoundLocators.push_back(locator);
}

bool HoldsEntry(const Context& ctx, const std::string& padded, const std::string& locator) {
    const auto& e = ctx.Db.Entries;
    const auto end = e.begin() + std::min<long>(ctx.Db.DbCount, static_cast<long>(e.size()));
    return std::any_of(e.begin(), end, [&](const std::string& entry) {
        return SearchedPart(entry).find(padded) != std::string::npos &&
               EntryLocator(entry) == locator;
    });
}

}  // namespace

std::string PaddedCall(const std::string& call) {
    std::string padded = call.substr(0, kCallWidth);
    padded.resize(kCallWidth, ' ');
    return padded;
}

std::string EntryLocator(const std::string& entry) {
    return entry.size() > kCallWidth ? entry.substr(kCallWidth, kLocatorLength) : std::string();
}

bool OpenCallDatabase(Context& ctx) {
    if (!ctx.Disk.Exists(kCallLocFile)) {
        ctx.Disk.CreateEmptyIfMissing(kCallLocFile);
        if (ctx.Station.DbaseOn)
            return LoadCallDatabase(ctx);  // the empty file just made: a database that can be saved
        ctx.Db.DbCount = 0;
        return false;
    }
    if (ctx.Station.DbaseOn) return LoadCallDatabase(ctx);
    CountCallDatabase(ctx);
    return false;
}

bool LoadCallDatabase(Context& ctx) {
    return AdoptLines(ctx, ctx.Disk.ReadLines(kCallLocFile));
}

std::string CallDatabaseTooLongText(const Context& ctx) {
    return "CALL_LOC.DAT too long: " + std::to_string(LineLimit(ctx)) + " lines used, file kept";
}

void CountCallDatabase(Context& ctx) {
    const size_t lines = ctx.Disk.ReadLines(kCallLocFile).size();
    ctx.Db.DbCount = static_cast<int>(std::min(lines, static_cast<size_t>(kMaxDatabaseEntries)));
}

void StartEmptyCallDatabase(Context& ctx) {
    CallLocDatabaseState& db = ctx.Db;
    db.Entries.clear();
    db.DbCount = 0;
    db.LinesInFile = 0;
    db.Loaded = true;
    db.StartedEmpty = true;
    db.FullReported = false;
}

bool SaveCallDatabase(Context& ctx) {
    CallLocDatabaseState& db = ctx.Db;
    if (!db.Loaded) return false;  // nothing in memory came from the file
    // Entries are only ever added, so fewer entries than the file's lines
    // means part of the file was never read: rewriting would cut it down.
    if (db.LinesInFile > db.DbCount && !db.StartedEmpty) return true;
    const size_t n = std::min(static_cast<size_t>(db.DbCount), db.Entries.size());
    std::vector<std::string> lines(db.Entries.begin(), db.Entries.begin() + static_cast<long>(n));
    if (db.StartedEmpty && ctx.Disk.Exists(kCallLocFile)) {
        // The file appeared after an empty start and was never read: keep its
        // lines, add this run's entries behind them, and go on with the result.
        std::vector<std::string> merged = ctx.Disk.ReadLines(kCallLocFile);
        merged.insert(merged.end(), lines.begin(), lines.end());
        ctx.Disk.WriteWhole(kCallLocFile, Files::JoinLines(merged));
        AdoptLines(ctx, merged);
        return false;
    }
    ctx.Disk.WriteWhole(kCallLocFile, Files::JoinLines(lines));
    db.LinesInFile = static_cast<int>(lines.size());
    db.StartedEmpty = false;
    return false;
}

void ReleaseCallDatabase(Context& ctx) {
    CallLocDatabaseState& db = ctx.Db;
    std::vector<std::string>().swap(db.Entries);
    db.Loaded = false;
    db.StartedEmpty = false;
    db.DbCount = std::min(db.LinesInFile, kMaxDatabaseEntries);
    ClearFoundLocators(ctx);
}

std::vector<std::string> LookupCall(Context& ctx, const std::string& call, bool partialCheck) {
    CallLocDatabaseState& db = ctx.Db;
    db.Found = false;
    db.FoundCount = 0;
    db.FoundLocators.clear();
    const std::string padded = PaddedCall(call);
    db.LookedUpCall = padded;
    const bool fill = MayFillLocator(ctx);
    std::vector<std::string> found;
    for (int i = 0; i < db.DbCount && i < static_cast<int>(db.Entries.size()); ++i) {
        const std::string& entry = db.Entries[static_cast<size_t>(i)];
        if (SearchedPart(entry).find(padded) == std::string::npos) continue;
        found.push_back(EntryLocator(entry));
        NoteFoundLocator(ctx, found.back(), fill, partialCheck);
    }
    return found;
}

bool IsNewLocatorForCall(const Context& ctx, const std::string& locator) {
    const std::string loc = locator.substr(0, kLocatorLength);
    const auto& found = ctx.Db.FoundLocators;
    return ctx.Db.FoundCount == 0 || std::find(found.begin(), found.end(), loc) == found.end();
}

bool AddCallLocator(Context& ctx, const std::string& call, const std::string& locator) {
    CallLocDatabaseState& db = ctx.Db;
    if (!db.Loaded) return false;
    const std::string padded = PaddedCall(call);
    const std::string loc = locator.substr(0, kLocatorLength);
    // The completion decides from the last lookup; when that lookup was of
    // another call (a dupe is not looked up), the record itself decides.
    if (db.LookedUpCall != padded && HoldsEntry(ctx, padded, loc)) return false;
    if (db.DbCount >= db.DbCapacity) return !std::exchange(db.FullReported, true);
    db.Entries.resize(static_cast<size_t>(db.DbCount));
    db.Entries.push_back(padded + loc);
    ++db.DbCount;
    return false;
}

void ClearFoundLocators(Context& ctx) {
    ctx.Db.FilledLocator.clear();
    ctx.Db.FoundLocators.clear();
    ctx.Db.Found = false;
    ctx.Db.FoundCount = 0;
    ctx.Db.LookedUpCall.clear();
}

std::vector<std::string> FindEntries(const Context& ctx, const std::string& text) {
    const CallLocDatabaseState& db = ctx.Db;
    std::vector<std::string> matches;
    if (text.empty()) return matches;
    for (int i = 0; i < db.DbCount && i < static_cast<int>(db.Entries.size()); ++i) {
        const std::string& entry = db.Entries[static_cast<size_t>(i)];
        if (SearchedPart(entry).find(text) != std::string::npos) matches.push_back(entry);
    }
    return matches;
}

}  // namespace teskalo
