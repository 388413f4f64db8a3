#include "database/call_loc_database.h"

#include <algorithm>
#include <optional>

#include "model/text_edit.h"
#include "platform/term/pc_colour.h"
#include "screen/bottom_line.h"
#include "screen/cursor_shape.h"
#include "screen/log_window.h"
#include "screen/message_line.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

inline constexpr size_t kCallWidth = 8;
inline constexpr size_t kLocatorLength = 6;
inline constexpr int kFoundPageLines = 22;

int LineLimit(const Context& ctx) {
    return std::min(kMaxDatabaseEntries, ctx.Db.DbCapacity);
}

std::string UpperText(std::string text) {
    for (char& c : text) c = static_cast<char>(UpperLetter(static_cast<unsigned char>(c)));
    return text;
}

void TellFileTooLong(Context& ctx) {
    MessageBox(
        ctx, "CALL_LOC.DAT too long: " + std::to_string(LineLimit(ctx)) + " lines used, file kept",
        "DBASE");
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

// Writes one locator of the lookup and remembers it for the completion.
void NoteFoundLocator(Context& ctx, const std::string& locator, bool fill, bool partialCheck) {
    CallLocDatabaseState& db = ctx.Db;
    ++db.FoundCount;
    db.Found = true;
    ctx.Con.Write(locator + " ");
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

// One match of the Alt-D list, cut to the window so it never wraps into the next line.
void WriteFoundLine(Context& ctx, int count, const std::string& entry) {
    // Cell writes are clipped at the frame and never move the cursor on.
    WriteTextAt(ctx.Con, 1, ctx.Con.WhereY(),
                std::string(" ").append(PadNumber(count, 5)) + "  " + entry, ctx.Con.TextAttr());
}

// Lists the matches; false when Esc stopped the listing at a page end.
bool ListMatches(Context& ctx, const std::string& text, int& count) {
    const CallLocDatabaseState& db = ctx.Db;
    for (int i = 0; i < db.DbCount && i < static_cast<int>(db.Entries.size()); ++i) {
        const std::string& entry = db.Entries[static_cast<size_t>(i)];
        if (text.empty() || SearchedPart(entry).find(text) == std::string::npos) continue;
        WriteFoundLine(ctx, ++count, entry);
        if (count % kFoundPageLines != 0) {
            ctx.Con.NewLine();
            continue;
        }
        const PcKey k = ctx.Keys.Read();
        ctx.Con.NewLine();
        if (k == Char(key::kEsc)) return false;
    }
    return true;
}

// The text to search for; nothing when Esc gave the search up.
std::optional<std::string> AskSearchText(Context& ctx) {
    ctx.Con.TextBackground(colour::kBlue);
    ctx.Popups.OpenPopup(ctx.Con, 50, 2, 75, 4, " SEARCH DBASE ", 11, 12);
    ctx.Con.ClrScr();
    ctx.Con.GotoXY(3, 1);
    std::optional<std::string> text = ctx.Con.ReadLineOrEsc(ctx.Keys, 14);
    ctx.Popups.ClosePopup(ctx.Con);
    if (text) *text = UpperText(*text);
    return text;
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

void OpenCallDatabase(Context& ctx) {
    if (!ctx.Disk.Exists(kCallLocFile)) {
        ctx.Disk.CreateEmptyIfMissing(kCallLocFile);
        if (ctx.Station.DbaseOn)
            LoadCallDatabase(ctx);  // the empty file just made: a database that can be saved
        else
            ctx.Db.DbCount = 0;
        return;
    }
    if (ctx.Station.DbaseOn)
        LoadCallDatabase(ctx);
    else
        CountCallDatabase(ctx);
}

void LoadCallDatabase(Context& ctx) {
    if (AdoptLines(ctx, ctx.Disk.ReadLines(kCallLocFile))) TellFileTooLong(ctx);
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

void SaveCallDatabase(Context& ctx) {
    CallLocDatabaseState& db = ctx.Db;
    if (!db.Loaded) return;  // nothing in memory came from the file
    if (db.LinesInFile > db.DbCount && !db.StartedEmpty) {
        // Entries are only ever added, so fewer entries than the file's lines
        // means part of the file was never read: rewriting would cut it down.
        TellFileTooLong(ctx);
        return;
    }
    const size_t n = std::min(static_cast<size_t>(db.DbCount), db.Entries.size());
    std::vector<std::string> lines(db.Entries.begin(), db.Entries.begin() + static_cast<long>(n));
    if (db.StartedEmpty && ctx.Disk.Exists(kCallLocFile)) {
        // The file appeared after an empty start and was never read: keep its
        // lines, add this run's entries behind them, and go on with the result.
        std::vector<std::string> merged = ctx.Disk.ReadLines(kCallLocFile);
        merged.insert(merged.end(), lines.begin(), lines.end());
        ctx.Disk.WriteWhole(kCallLocFile, Files::JoinLines(merged));
        AdoptLines(ctx, merged);
        return;
    }
    ctx.Disk.WriteWhole(kCallLocFile, Files::JoinLines(lines));
    db.LinesInFile = static_cast<int>(lines.size());
    db.StartedEmpty = false;
}

void ReleaseCallDatabase(Context& ctx) {
    CallLocDatabaseState& db = ctx.Db;
    std::vector<std::string>().swap(db.Entries);
    db.Loaded = false;
    db.StartedEmpty = false;
    db.DbCount = std::min(db.LinesInFile, kMaxDatabaseEntries);
    ClearFoundLocators(ctx);
}

void LookupCall(Context& ctx, const std::string& call, bool partialCheck) {
    CallLocDatabaseState& db = ctx.Db;
    db.Found = false;
    db.FoundCount = 0;
    db.FoundLocators.clear();
    const std::string padded = PaddedCall(call);
    db.LookedUpCall = padded;
    // Written over the check window that the duplicate check has just drawn.
    ctx.Con.Window(1, 19, 56, 25);
    ctx.Con.TextBackground(colour::kRed);
    const bool fill = MayFillLocator(ctx);
    for (int i = 0; i < db.DbCount && i < static_cast<int>(db.Entries.size()); ++i) {
        const std::string& entry = db.Entries[static_cast<size_t>(i)];
        if (SearchedPart(entry).find(padded) != std::string::npos)
            NoteFoundLocator(ctx, EntryLocator(entry), fill, partialCheck);
    }
    ctx.Con.TextColor(colour::kWhite);
    SelectLogWindow(ctx);
}

bool IsNewLocatorForCall(const Context& ctx, const std::string& locator) {
    const std::string loc = locator.substr(0, kLocatorLength);
    const auto& found = ctx.Db.FoundLocators;
    return ctx.Db.FoundCount == 0 || std::find(found.begin(), found.end(), loc) == found.end();
}

void AddCallLocator(Context& ctx, const std::string& call, const std::string& locator) {
    CallLocDatabaseState& db = ctx.Db;
    if (!db.Loaded) return;
    const std::string padded = PaddedCall(call);
    const std::string loc = locator.substr(0, kLocatorLength);
    // The completion decides from the last lookup; when that lookup was of
    // another call (a dupe is not looked up), the record itself decides.
    if (db.LookedUpCall != padded && HoldsEntry(ctx, padded, loc)) return;
    if (db.DbCount >= db.DbCapacity) {
        if (!db.FullReported) BottomLineMessage(ctx, "  DBASE full - no more entries");
        db.FullReported = true;
        return;
    }
    db.Entries.resize(static_cast<size_t>(db.DbCount));
    db.Entries.push_back(padded + loc);
    ++db.DbCount;
}

void ClearFoundLocators(Context& ctx) {
    ctx.Db.FilledLocator.clear();
    ctx.Db.FoundLocators.clear();
    ctx.Db.Found = false;
    ctx.Db.FoundCount = 0;
    ctx.Db.LookedUpCall.clear();
}

void SearchDatabase(Context& ctx) {
    const std::optional<std::string> asked = AskSearchText(ctx);
    if (!asked) {
        ctx.Con.TextBackground(colour::kGreen);
        return;
    }
    const std::string& text = *asked;
    ctx.Popups.OpenPopup(ctx.Con, 50, 2, 76, 25, " FOUND in DBASE ", 11, 12);
    SetCursorShape(ctx, CursorShape::Hidden);
    ctx.Con.ClrScr();
    int count = 0;
    const bool completed = ListMatches(ctx, text, count);
    if (count == 0) ctx.Con.Write("  Nothing found...");
    if (completed) ctx.Keys.Read();
    ctx.Popups.ClosePopup(ctx.Con);
    RestoreCursorShape(ctx);
    ctx.Con.TextBackground(colour::kGreen);
}

}  // namespace teskalo
