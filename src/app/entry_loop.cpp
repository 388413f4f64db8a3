#include "app/entry_loop.h"

#include "app/band_change.h"
#include "app/call_database_view.h"
#include "app/check_duplicate.h"
#include "app/command_interpreter.h"
#include "app/confirm_quit.h"
#include "app/field_editor.h"
#include "app/net_station.h"
#include "app/revised_contact.h"
#include "app/serial_field.h"
#include "app/statistics_panel.h"
#include "app/unsaved_writes.h"
#include "database/band_log.h"
#include "database/call_loc_database.h"
#include "keyer/send_queue.h"
#include "model/band_table.h"
#include "scoring/scoring.h"
#include "scoring/statistics.h"
#include "screen/bottom_line.h"
#include "screen/check_window.h"
#include "screen/clock_text.h"
#include "screen/log_window.h"
#include "screen/unsaved_mark.h"

namespace teskalo {

namespace {

enum class Field { Call, RstSent, RstRcvd, RcvdNr, Loc };

// The columns of the row's fields in the layout in use.
const LogColumns& Col(const Context& ctx) {
    return ContactLineColumns(ctx);
}

// With the received-number field on it stands between RR and LOC.
Field AfterRstRcvd(const Context& ctx) {
    return ctx.Settings.SerialOn ? Field::RcvdNr : Field::Loc;
}
Field BeforeLoc(const Context& ctx) {
    return ctx.Settings.SerialOn ? Field::RcvdNr : Field::RstRcvd;
}
// Space in CALL jumps to the field the operator fills next.
Field SpaceFromCall(const Context& ctx) {
    return ctx.Settings.SerialOn ? Field::RcvdNr : Field::Loc;
}

// Writes a text at a log-window column of the current row.
void ShowAt(Context& ctx, int column, const std::string& text) {
    ctx.Con.GotoXY(column, ctx.Log.CurrentRow);
    ctx.Con.Write(text);
}

void ShowFixedFields(Context& ctx) {
    const QsoRecord& r = ctx.Log.Current();
    ShowAt(ctx, Col(ctx).Number, r.Number.Str() + " ");
    ShowAt(ctx, Col(ctx).Time, r.Time.Str() + " ");
    ShowAt(ctx, Col(ctx).Mode, r.Mode.Str() + " ");
    ShowAt(ctx, Col(ctx).RstSent, r.RstSent.Str() + " ");
    ShowAt(ctx, Col(ctx).RstRcvd, r.RstRcvd.Str() + " ");
    ShowAt(ctx, Col(ctx).Band, r.Band.Str() + " ");
    if (ctx.Settings.SerialOn) ShowRowRcvdNumber(ctx);
}

bool OnEntryRow(const Context& ctx) {
    return ctx.Log.CurrentQso == ctx.Log.NextQso;
}

// The keyer's macros read the call.
void SetCall(Context& ctx, QsoRecord& r, const std::string& call) {
    TickGuard guard(ctx.TickMutex);
    r.Call = call;
}

// The commands and checks that run when a call leaves the CALL field.
// Returns false when the text was a command (the row starts again). A command
// typed over an earlier contact's call runs with that call back in place, so
// the contact keeps it and nothing the command writes (a report, the save at
// quit) takes the command for a call.
bool RunCallChecks(Context& ctx, uint8_t e, const std::string& callBefore) {
    QsoRecord& r = ctx.Log.Current();
    const std::string typed = r.Call.Str();
    const bool earlier = !OnEntryRow(ctx);
    if (earlier) SetCall(ctx, r, callBefore);
    const bool handled = CommandInterpreter(ctx, typed);
    ShowAt(ctx, Col(ctx).Mode, r.Mode.Str());
    if (handled) {
        if (!earlier) SetCall(ctx, r, "");
        return false;
    }
    if (earlier) SetCall(ctx, r, typed);
    if (OnEntryRow(ctx)) r.Mode = ModeTable(ctx.Log.CurrentMode).ModeName;
    // Alt-P lists the partial matches without the dupe alert.
    ctx.Entry.DupeFlag =
        CheckDuplicate(ctx, r.Call.Str(), r.Band.Str(), e != exitcode::kBandChange);
    if (!ctx.Entry.DupeFlag && ctx.Station.DbaseOn && !r.Call.Empty())
        ShowCallLookup(ctx, r.Call.Str(), e == exitcode::kBandChange);
    ShowAt(ctx, Col(ctx).Loc, r.Loc.Empty() ? std::string(6, ' ') : r.Loc.Str());
    if (ctx.Entry.DupeFlag) {
        r.Points = 0;
        ShowAt(ctx, Col(ctx).Points, PointsText(0));
    }
    return true;
}

Field CallState(Context& ctx) {
    NoteVisitedContact(ctx);
    if (OnEntryRow(ctx)) PrepareEntryRow(ctx);
    ShowFixedFields(ctx);
    const std::string callBefore = ctx.Log.Current().Call.Str();
    uint8_t e = CallFieldEditor(ctx, Col(ctx).Call, ctx.Log.CurrentRow, 10, ctx.Log.Current().Call);
    const bool empty = ctx.Log.Current().Call.Empty();
    if (empty && e == exitcode::kEnter) return Field::RstSent;
    if (empty && e == exitcode::kTab) return Field::RstRcvd;
    if (empty && e == exitcode::kSpace) return SpaceFromCall(ctx);
    ShowAt(ctx, Col(ctx).Call, ctx.Log.Current().Call.Str());
    switch (e) {
        case exitcode::kEnter:
        case exitcode::kTab:
        case exitcode::kSpace:
        case exitcode::kBandChange:
            if (!RunCallChecks(ctx, e, callBefore)) return Field::Call;
            if (e == exitcode::kEnter) return Field::RstSent;
            if (e == exitcode::kTab) return Field::RstRcvd;
            if (e == exitcode::kSpace) return SpaceFromCall(ctx);
            return Field::Call;
        case exitcode::kQuit:
            ConfirmQuit(ctx);
            return Field::Call;
        default:
            return Field::Call;
    }
}

// The log followed the rig while a report, number or LOC field of the empty
// row was edited: the row takes the new band's and mode's reports and the
// cursor stays in its field.
bool RemadeAfterFollow(Context& ctx, uint8_t e) {
    if (e != exitcode::kFollowed) return false;
    PrepareEntryRow(ctx);
    ShowFixedFields(ctx);
    return true;
}

// The report and LOC fields may be reached from another contact by the
// navigation keys, without passing the CALL checks: the dupe flag is found
// for the contact they belong to.
void EnterFieldOfContact(Context& ctx) {
    NoteVisitedContact(ctx);
    RefreshDupeFlag(ctx);
}

Field RstSentState(Context& ctx) {
    EnterFieldOfContact(ctx);
    uint8_t e =
        RstFieldEditor(ctx, Col(ctx).RstSent, ctx.Log.CurrentRow, 3, ctx.Log.Current().RstSent);
    ShowAt(ctx, Col(ctx).RstSent, ctx.Log.Current().RstSent.Str() + " ");
    if (RemadeAfterFollow(ctx, e)) return Field::RstSent;
    switch (e) {
        case exitcode::kEnter:
        case exitcode::kSpace:
            return Field::RstRcvd;
        case exitcode::kTab:
        case exitcode::kWipe:
            return Field::Call;
        case exitcode::kQuit:
            ConfirmQuit(ctx);
            return Field::RstSent;
        default:
            return Field::RstSent;
    }
}

Field RstRcvdState(Context& ctx) {
    EnterFieldOfContact(ctx);
    uint8_t e =
        RstFieldEditor(ctx, Col(ctx).RstRcvd, ctx.Log.CurrentRow, 3, ctx.Log.Current().RstRcvd);
    ShowAt(ctx, Col(ctx).RstRcvd, ctx.Log.Current().RstRcvd.Str() + " ");
    if (RemadeAfterFollow(ctx, e)) return Field::RstRcvd;
    switch (e) {
        case exitcode::kEnter:
            return AfterRstRcvd(ctx);
        case exitcode::kTab:
            return Field::RstSent;
        case exitcode::kNavigate:
            return Field::RstRcvd;
        case exitcode::kWipe:
            return Field::Call;
        case exitcode::kQuit:
            ConfirmQuit(ctx);
            return Field::RstRcvd;
        default:
            return AfterRstRcvd(ctx);
    }
}

Field RcvdNrState(Context& ctx) {
    EnterFieldOfContact(ctx);
    switch (EditRcvdNumberField(ctx)) {
        case NumberFieldExit::Loc:
            return Field::Loc;
        case NumberFieldExit::RstRcvd:
            return Field::RstRcvd;
        case NumberFieldExit::Call:
            return Field::Call;
        case NumberFieldExit::Followed:
            RemadeAfterFollow(ctx, exitcode::kFollowed);
            break;
        case NumberFieldExit::Stay:
            break;
    }
    return Field::RcvdNr;
}

Field LocState(Context& ctx) {
    EnterFieldOfContact(ctx);
    uint8_t e = LocFieldEditor(ctx, Col(ctx).Loc, ctx.Log.CurrentRow, 6, ctx.Log.Current().Loc);
    ShowAt(ctx, Col(ctx).Loc, ctx.Log.Current().Loc.Str());
    if (RemadeAfterFollow(ctx, e)) return Field::Loc;
    // Alt-X asks from every field, also while the call is still empty.
    if (e == exitcode::kQuit) {
        ConfirmQuit(ctx);
        return Field::Loc;
    }
    if (ctx.Log.Current().Call.Empty()) return Field::Call;
    switch (e) {
        case exitcode::kEnter:
            return CompleteContact(ctx) ? Field::Call : Field::Loc;
        case exitcode::kTab:
            return BeforeLoc(ctx);
        case exitcode::kSpace:
        case exitcode::kWipe:
            return Field::Call;
        default:
            return Field::Loc;
    }
}

void LearnCallLocator(Context& ctx, const QsoRecord& r) {
    if (!ctx.Station.DbaseOn || r.Loc == EmptyLocatorMark) return;
    if ((!ctx.Db.Found || IsNewLocatorForCall(ctx, r.Loc.Str())) &&
        AddCallLocator(ctx, r.Call.Str(), r.Loc.Str()))
        BottomLineMessage(ctx, kDbaseFullText);
    ClearFoundLocators(ctx);
}

void QueuePendingF3(Context& ctx, const QsoRecord& r) {
    if (!ctx.Entry.SendF3Pending) return;
    std::string text = ctx.Entry.CallChangedAfterSend ? r.Call.Str() : std::string();
    AppendToQueue(ctx, text + ctx.Station.FKeyMessages[2]);
}

// A recount moves the points and bonus of other contacts too: each is stored
// at once and redrawn where the window shows it.
void StoreBonusChanges(Context& ctx, const std::vector<int>& slots) {
    const Logbook& log = ctx.Log;
    for (int slot : slots) {
        if (slot == log.CurrentQso) {
            ShowAt(ctx, Col(ctx).Points, PointsText(log.Slot(slot).Points));
            PutLogText(ctx, Col(ctx).Bonus, log.CurrentRow, PadNumber(log.Slot(slot).Bonus, 3));
            continue;
        }
        StoreQso(ctx, slot);
        PublishContact(ctx, slot);
        const int line = log.CurrentRow + slot - log.CurrentQso;
        if (line >= 1 && line <= kLogWindowLines) DrawContactLine(ctx, slot, line);
    }
}

constexpr int kWideBottomLine = 60;  // the check window ends at 61

// The bonus ends in the window's last column when the received number is on,
// where the console would wrap.
void ShowCredit(Context& ctx, const NewContactCredit& credit) {
    const QsoRecord& r = ctx.Log.Current();
    if (credit.NewSquare)
        PutLogText(ctx, ContactLineColumns(ctx).Bonus, ctx.Log.CurrentRow, PadNumber(r.Bonus, 3));
    if (credit.TellSquareListFull) BottomLineMessage(ctx, kSquareListFullText, kWideBottomLine);
}

void AdvanceToNextRow(Context& ctx) {
    Logbook& log = ctx.Log;
    SetCurrentQso(ctx, log.CurrentQso + 1);
    if (log.CurrentQso > log.NextQso) log.NextQso = log.CurrentQso;
    if (log.CurrentRow < kLogWindowLines) ++log.CurrentRow;
    EntryState& e = ctx.Entry;
    e.CallSent = e.CallChangedAfterSend = e.DupeFlag = e.SendF3Pending = false;
}

}  // namespace

bool ScoreAndStoreContact(Context& ctx) {
    Logbook& log = ctx.Log;
    const bool isNew = OnEntryRow(ctx);
    QsoRecord& r = log.Current();
    // A revised contact keeps the number it was sent with when the serial
    // counts per band (its position says nothing then).
    if (isNew || !RulesOf(ctx.Settings).SerialPerBand) {
        TickGuard guard(ctx.TickMutex);  // the keyer's %3 reads the number
        r.Number = NumberText(isNew ? EntrySerial(ctx) : log.CurrentQso);
    }
    RefreshDupeFlag(ctx);
    if (!ScoreContact(ctx, r)) {
        r.Loc = "";
        return false;
    }
    ctx.Con.GotoXY(ContactLineColumns(ctx).Points, log.CurrentRow);
    ctx.Con.Write(PointsText(r.Points));
    if (isNew) {
        const ContactStamp stamp = StampNow(ctx.Clock);
        r.Time = stamp.Time;
        r.Date = stamp.Date;
        ShowAt(ctx, Col(ctx).Time, r.Time.Str());
    }
    ShowAt(ctx, Col(ctx).Points, PointsText(r.Points));
    ShowAt(ctx, Col(ctx).Mode, r.Mode.Str());
    LearnCallLocator(ctx, r);
    if (isNew)
        ShowCredit(ctx, CreditNewContact(ctx, r));
    else
        StoreBonusChanges(ctx, RecountTotals(ctx, log.CurrentQso));
    StoreContactOrKeep(ctx, log.CurrentQso, isNew);
    DrawStatistics(ctx);
    return true;
}

bool CompleteContact(Context& ctx) {
    Logbook& log = ctx.Log;
    if (OnEntryRow(ctx) && LogIsFull(ctx)) {
        ReportLogCapacity(ctx);
        return true;  // back to CALL; the row stays as typed and nothing is written
    }
    // The dupe and partial-call lists were this contact's: they go before anything
    // the storing says, so no message is written over a stale list.
    ClearCheckWindow(ctx);
    if (!ScoreAndStoreContact(ctx)) return false;
    ctx.Con.GotoXY(1, log.CurrentRow);
    ctx.Con.NewLine();  // on the last line this scrolls the window
    QueuePendingF3(ctx, log.Current());
    AdvanceToNextRow(ctx);
    ShowUnsavedMarks(ctx);
    return true;
}

namespace {

Field FieldStep(Context& ctx, Field field) {
    switch (field) {
        case Field::Call:
            return CallState(ctx);
        case Field::RstSent:
            return RstSentState(ctx);
        case Field::RstRcvd:
            return RstRcvdState(ctx);
        case Field::RcvdNr:
            return RcvdNrState(ctx);
        case Field::Loc:
            return LocState(ctx);
    }
    return Field::Call;
}

}  // namespace

void RunEntryLoop(Context& ctx) {
    Field field = Field::Call;
    for (;;) {
        // A file that cannot be read or written is told, and the contest goes
        // on from CALL: every file is still as it was before the failure.
        try {
            field = FieldStep(ctx, field);
        } catch (const RuntimeError& e) {
            ReportFileFailure(ctx, e);
            SelectLogWindow(ctx);
            field = Field::Call;
        }
    }
}

}  // namespace teskalo
