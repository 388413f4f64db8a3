#include "app/unsaved_writes.h"

#include "app/net_station.h"
#include "app/serial_field.h"
#include "database/band_log.h"
#include "database/contact_extras_file.h"
#include "database/parameter_file.h"
#include "model/band_table.h"
#include "screen/bottom_line.h"
#include "screen/log_window.h"
#include "screen/message_line.h"
#include "screen/unsaved_mark.h"

namespace teskalo {

namespace {

constexpr int kBottomLineLastColumn = 60;
constexpr size_t kBottomLineWidth = kBottomLineLastColumn - 3 + 1;

// Runs one write; false (told) when it failed.
template <typename Write>
bool Attempt(Context& ctx, Write write) {
    try {
        write();
        return true;
    } catch (const RuntimeError& e) {
        ReportFileFailure(ctx, e);
        return false;
    }
}

// In order; stops at the first failure, since a later contact must not be
// written past an earlier one that is missing from the file.
bool RetryContacts(Context& ctx, int notYet = 0) {
    std::set<int>& unsaved = ctx.Unsaved.Contacts;
    while (!unsaved.empty()) {
        const int n = *unsaved.begin();
        if (n > ctx.Log.RecordsInFile + 1) return false;  // never happens: kept in order
        if (!Attempt(ctx, [&] { StoreQso(ctx, n); })) return false;
        unsaved.erase(unsaved.begin());
        // On disk first, then to the other positions; `notYet` goes once its extras are known.
        if (n != notYet) PublishContact(ctx, n);
    }
    return true;
}

// One flag, one write: cleared when the write succeeds.
template <typename Write>
bool RetryFlag(Context& ctx, bool& flag, Write write) {
    if (flag && Attempt(ctx, write)) flag = false;
    return !flag;
}

bool RetryFiles(Context& ctx) {
    UnsavedWrites& u = ctx.Unsaved;
    bool ok =
        RetryFlag(ctx, u.Extras, [&] { SaveContactExtras(ctx.Disk, ctx.Log.LogName, ctx.Extras); });
    ok = RetryFlag(ctx, u.Outbox, [&] { FlushNetOutbox(ctx); }) && ok;
    return RetryFlag(ctx, u.Parameters, [&] { WriteParameterFile(ctx); }) && ok;
}

// Over the failure that the bottom line still shows.
void ReportAllSaved(Context& ctx) {
    BottomLineMessage(ctx, "  Saved: every file is written again", kBottomLineLastColumn);
}

}  // namespace

std::string FileFailureText(const RuntimeError& e) {
    std::string text = std::string("  Cannot ")
                           .append(e.Operation())
                           .append(" ")
                           .append(e.File())
                           .append(": ")
                           .append(e.Reason());
    return text.substr(0, kBottomLineWidth);
}

void ReportFileFailure(Context& ctx, const RuntimeError& e) {
    BottomLineMessage(ctx, FileFailureText(e), kBottomLineLastColumn);
}

void StoreContactOrKeep(Context& ctx, int n, bool isNew) {
    const bool hadUnsaved = ctx.Unsaved.Any();
    const bool earlierSaved = RetryContacts(ctx);
    ctx.Unsaved.Contacts.insert(n);
    if (earlierSaved) RetryContacts(ctx, n);
    // The extras are in memory before their file is written: the retry rewrites it whole.
    if (!Attempt(ctx, [&] { StoreContactExtras(ctx, n, isNew); })) ctx.Unsaved.Extras = true;
    RetryFiles(ctx);
    if (!ctx.Unsaved.Contacts.contains(n)) PublishContact(ctx, n);
    if (ctx.Unsaved.Contacts.contains(n))
        MessageLine(ctx, "QSO kept, not saved: SAVE retries");
    else if (hadUnsaved && !ctx.Unsaved.Any())
        ReportAllSaved(ctx);
}

void StoreRevisedExtrasOrKeep(Context& ctx, int n) {
    // The file is written whole from memory, so a success also saves what an
    // earlier failure left; a failure waits for the next write or SAVE.
    ctx.Unsaved.Extras = !Attempt(ctx, [&] { StoreContactExtras(ctx, n, false); });
    if (!ctx.Unsaved.Contacts.contains(n)) PublishContact(ctx, n);
}

bool RetryUnsavedWrites(Context& ctx) {
    const bool contacts = RetryContacts(ctx);
    const bool files = RetryFiles(ctx);
    ShowUnsavedMarks(ctx);
    return contacts && files;
}

void SaveCommand(Context& ctx) {
    if (!ctx.Unsaved.Any()) {
        MessageLine(ctx, "Nothing to save");
        return;
    }
    if (!RetryUnsavedWrites(ctx)) {
        MessageLine(ctx, "Still not saved: SAVE retries");
        return;
    }
    ReportAllSaved(ctx);
    MessageLine(ctx, "All saved");
}

bool ReadyForExport(Context& ctx) {
    if (ctx.Unsaved.Contacts.empty() || RetryUnsavedWrites(ctx) || ctx.Unsaved.Contacts.empty())
        return true;
    MessageLine(ctx, "QSOs not saved: SAVE, then export");
    return false;
}

bool MayLeaveBandFile(Context& ctx, int band) {
    if (ctx.Unsaved.Contacts.empty()) return true;
    if (IsMicrowaveBand(ctx.Log.CurrentBand) && IsMicrowaveBand(band)) return true;  // one file
    if (RetryUnsavedWrites(ctx) || ctx.Unsaved.Contacts.empty()) return true;
    // A line on the message row is easily missed, and the next contact would
    // then be logged on the band the operator believes he has left.
    std::string bandName = BandTable(ctx.Log.CurrentBand).BandName;
    bandName.erase(bandName.find_last_not_of(' ') + 1);
    // Any key closes the box, the band key again included (read whole: nothing of it stays).
    MessageBox(ctx, "QSOs not saved: still on " + bandName + ", SAVE retries", "NOT SAVED");
    SelectLogWindow(ctx);
    return false;
}

}  // namespace teskalo
