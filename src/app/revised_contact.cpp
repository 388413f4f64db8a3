#include "app/revised_contact.h"

#include "app/entry_loop.h"
#include "app/unsaved_writes.h"
#include "model/rcvd_number.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

bool SameRecord(const QsoRecord& a, const QsoRecord& b) {
    return SerializeQso(a) == SerializeQso(b);
}

// The keyer's macros read the current contact's call and report.
void PutBack(Context& ctx, QsoRecord& r, const QsoRecord& stored) {
    TickGuard guard(ctx.TickMutex);
    r = stored;
}

}  // namespace

void NoteVisitedContact(Context& ctx) {
    VisitedContact& v = ctx.Entry.Visited;
    if (v.Slot == ctx.Log.CurrentQso) return;
    v.Slot = ctx.Log.CurrentQso;
    v.AsFound = ctx.Log.Current();
    v.RcvdAsFound = RowRcvdNumber(ctx, v.Slot);
}

void LeaveContact(Context& ctx) {
    Logbook& log = ctx.Log;
    VisitedContact& v = ctx.Entry.Visited;
    if (v.Slot != log.CurrentQso || log.CurrentQso >= log.NextQso) return;
    QsoRecord& r = log.Current();
    const std::string rcvd = RowRcvdNumber(ctx, log.CurrentQso);
    if (SameRecord(r, v.AsFound)) {
        // Only the number changed: the record stands, its extras go to disk now,
        // so a crash cannot bring the old number back.
        if (rcvd != v.RcvdAsFound) StoreRevisedExtrasOrKeep(ctx, log.CurrentQso);
        v.RcvdAsFound = rcvd;
        return;
    }
    if (r.Call.Empty()) {
        TickGuard guard(ctx.TickMutex);
        r.Call = v.AsFound.Call;
    }
    if (!ScoreAndStoreContact(ctx)) {
        r.Loc = v.AsFound.Loc;
        // A stored locator refused too (a damaged file): the contact stays as stored.
        if (!ScoreAndStoreContact(ctx)) PutBack(ctx, r, v.AsFound);
    }
    v.AsFound = r;
    v.RcvdAsFound = rcvd;  // stored with the record
    DrawContactLine(ctx, log.CurrentQso, log.CurrentRow);
}

}  // namespace teskalo
