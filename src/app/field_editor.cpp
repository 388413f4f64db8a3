// The three editors of the entry row share one key loop. Character keys edit
// the field; the extended keys are looked up in a table of small handlers,
// each marked with the editors it works in, and start the operations of the
// rest of the program. The loop ends on the first exit code, except that the
// editors go on editing after a queued message (code 4) and after the keyboard
// mode or a speed change (code 5).

#include "app/field_editor.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/antenna_turn.h"
#include "app/band_change.h"
#include "app/call_database_view.h"
#include "app/check_duplicate.h"
#include "app/cw_keyboard_mode.h"
#include "app/fkey_editor.h"
#include "app/help_screen.h"
#include "app/keyer_display.h"
#include "app/log_navigation.h"
#include "app/log_search_view.h"
#include "app/net_station.h"
#include "app/notebook_view.h"
#include "app/revised_contact.h"
#include "app/station_links.h"
#include "app/unsaved_writes.h"
#include "app/voice_keys.h"
#include "database/band_log.h"
#include "database/call_loc_database.h"
#include "database/log_search.h"
#include "database/notebook.h"
#include "keyer/cw_controls.h"
#include "keyer/fkey_messages.h"
#include "keyer/send_queue.h"
#include "model/rcvd_number.h"
#include "model/text_edit.h"
#include "model/version.h"
#include "platform/term/pc_colour.h"
#include "scoring/scoring.h"
#include "screen/log_window.h"
#include "screen/popup.h"
#include "screen/screen_saver.h"
#include "screen/time_dialogs.h"

namespace teskalo {
namespace {

enum Kind : uint8_t { kCall = 1, kRst = 2, kLoc = 4, kRcvdNr = 8 };
inline constexpr uint8_t kEvery = kCall | kRst | kLoc | kRcvdNr;

// The field's text stays in its record: the keyer tick reads the Call for its
// macros, so every change is stored whole with the ticks held off.
struct FieldText {
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
};

template <size_t N>
FieldText TextOf(Context& ctx, PString<N>& field) {
    return {[&field] { return field.Str(); },
            [&ctx, &field](const std::string& s) {
                TickGuard guard(ctx.TickMutex);
                field = s;
            }};
}

struct FieldEdit {
    Context& Ctx;
    Kind Type;
    int Column;
    uint8_t& Row;
    int Width;
    FieldText Text;
    int Cursor = 1;
    uint8_t Code = exitcode::kNone;

    bool Is(Kind k) const { return Type == k; }
    int Length() const { return static_cast<int>(Text.Get().size()); }
    // CALL and LOC feed the CHK lists as they are typed.
    bool Checked() const { return Is(kCall) || Is(kLoc); }
    // Typed without gaps: the cursor stays within the text and one place after it.
    bool Packed() const { return Is(kCall) || Is(kRcvdNr); }
};

// Screen output of the field.

void WriteBlanks(Console& con, int count) {
    if (count > 0) con.Write(std::string(static_cast<size_t>(count), ' '));
}

void ShowText(FieldEdit& e, int trailingBlanks) {
    e.Ctx.Con.GotoXY(e.Column, e.Row);
    e.Ctx.Con.Write(e.Text.Get());
    WriteBlanks(e.Ctx.Con, trailingBlanks);
}

void BlankAndShow(FieldEdit& e) {
    e.Ctx.Con.GotoXY(e.Column, e.Row);
    WriteBlanks(e.Ctx.Con, e.Width);
    ShowText(e, 0);
}

void StartEdit(FieldEdit& e) {
    if (e.Is(kCall)) e.Ctx.Entry.DupeFlag = false;
    const int length = e.Length();
    if (length == 0)
        ShowText(e, e.Width);
    else if (e.Is(kCall))
        ShowText(e, std::max(1, e.Width - length - 1));
    else
        ShowText(e, 0);
}

// The call was edited after the exchange carried it: "+" must send it again.
void NoteCallChange(FieldEdit& e) {
    if (e.Ctx.Entry.CallSent) e.Ctx.Entry.CallChangedAfterSend = true;
}

// Character keys.

bool Accepts(Kind kind, int c) {
    if (c >= '0' && c <= '9') return true;
    switch (kind) {
        case kCall:
            return (c >= 'A' && c <= 'Z') || c == '/';
        case kLoc:
            return c >= 'A' && c <= 'X';
        default:
            return false;
    }
}

// A digit that would make the number longer than its field is refused, not cut off.
bool RefusedAsTooLong(const FieldEdit& e, const std::string& s) {
    const bool grows = e.Ctx.Entry.InsertMode || e.Cursor > static_cast<int>(s.size());
    return e.Is(kRcvdNr) && grows && static_cast<int>(s.size()) >= e.Width;
}

void TypeCharacter(FieldEdit& e, char c) {
    std::string s = e.Text.Get();
    const bool fits = e.Is(kCall) ? static_cast<int>(s.size()) < e.Width : e.Cursor <= e.Width;
    if (!fits || RefusedAsTooLong(e, s)) return;
    if (e.Checked()) e.Ctx.Entry.FieldModified = true;
    // The first letter of a call silences a CQ call, but not a message the
    // operator queued on purpose. Test and stop are two guarded steps; the
    // tick can only empty the queue or start a CQ in between, both of which
    // StopSending handles alike.
    if (e.Is(kCall) && QueueIdleOrCqCall(e.Ctx)) StopSending(e.Ctx);
    if (!e.Ctx.Entry.InsertMode) DeleteAt(s, e.Cursor);
    InsertAt(s, e.Cursor, c, s.size() + 1);
    e.Text.Set(s);  // cut to the field's capacity
    ShowText(e, 0);
    ++e.Cursor;
    if (e.Is(kCall)) NoteCallChange(e);
}

void Backspace(FieldEdit& e) {
    if (e.Checked()) e.Ctx.Entry.FieldModified = true;
    std::string s = e.Text.Get();
    if (!s.empty()) s.pop_back();
    e.Text.Set(s);
    BlankAndShow(e);
    e.Cursor = e.Length() + 1;
    if (e.Is(kCall)) NoteCallChange(e);
}

void PlusKey(FieldEdit& e) {
    if (!e.Is(kLoc)) return;
    e.Ctx.DelayMs(100);
    e.Ctx.Entry.SendF3Pending = true;
    e.Code = exitcode::kEnter;
}

void OnCharacter(FieldEdit& e, int c) {
    if (Accepts(e.Type, c)) {
        TypeCharacter(e, static_cast<char>(c));
        return;
    }
    switch (c) {
        case key::kBackspace:
            Backspace(e);
            break;
        case key::kEnter:
            e.Code = exitcode::kEnter;
            break;
        case key::kTab:
            e.Code = exitcode::kTab;
            break;
        case ' ':
            e.Code = exitcode::kSpace;
            break;
        case '+':
            PlusKey(e);
            break;
        case key::kEsc:
            AbortSending(e.Ctx);
            StopAntenna(e.Ctx);
            break;
        default:
            break;  // other characters are ignored
    }
}

// Extended keys: cursor movement and deletion.

void HomeKey(FieldEdit& e, uint8_t) {
    e.Cursor = 1;
    e.Code = exitcode::kNavigate;
}

void EndKey(FieldEdit& e, uint8_t) {
    e.Cursor = e.Length() + 1;
}

void LeftKey(FieldEdit& e, uint8_t) {
    if (e.Cursor > 1) --e.Cursor;
}

// The call's cursor stays within the text; the fixed-width fields may be
// entered anywhere up to their last place.
void RightKey(FieldEdit& e, uint8_t) {
    const int limit = e.Packed() ? e.Length() + 1 : e.Width;
    if (e.Cursor < limit) ++e.Cursor;
}

void DeleteKey(FieldEdit& e, uint8_t) {
    std::string s = e.Text.Get();
    const size_t before = s.size();
    DeleteAt(s, e.Cursor);
    e.Text.Set(s);
    ShowText(e, 1);
    if (!e.Is(kCall)) return;
    e.Ctx.Entry.FieldModified = true;
    // A call shortened by Delete has changed as much as by Backspace, so the
    // "+" sends it again too.
    if (s.size() != before) NoteCallChange(e);
}

// Extended keys: navigation through the log. A changed earlier contact is
// stored before the operator leaves it.

bool CanGoUp(const FieldEdit& e) {
    return e.Ctx.Log.CurrentQso > 1;
}
bool CanGoDown(const FieldEdit& e) {
    return e.Ctx.Log.CurrentQso < e.Ctx.Log.NextQso;
}

void UpKey(FieldEdit& e, uint8_t) {
    if (!CanGoUp(e)) return;
    LeaveContact(e.Ctx);
    LineUp(e.Ctx);
    e.Code = exitcode::kNavigate;
}

void DownKey(FieldEdit& e, uint8_t) {
    if (!CanGoDown(e)) return;
    LeaveContact(e.Ctx);
    LineDown(e.Ctx);
    e.Code = exitcode::kNavigate;
}

// A page in the reports re-enters the same report; CALL and LOC go back to the field.
uint8_t PageCode(const FieldEdit& e) {
    return e.Is(kRst) || e.Is(kRcvdNr) ? exitcode::kNavigate : exitcode::kPageOrMode;
}

void PageUpKey(FieldEdit& e, uint8_t) {
    if (!CanGoUp(e)) return;
    LeaveContact(e.Ctx);
    PageUp(e.Ctx);
    e.Code = PageCode(e);
}

void PageDownKey(FieldEdit& e, uint8_t) {
    if (!CanGoDown(e)) return;
    LeaveContact(e.Ctx);
    PageDown(e.Ctx);
    e.Code = PageCode(e);
}

void ScrollStartKey(FieldEdit& e, uint8_t) {
    if (!CanGoUp(e)) return;
    LeaveContact(e.Ctx);
    ScrollToStart(e.Ctx);
    e.Code = exitcode::kNavigate;
}

void ScrollEndKey(FieldEdit& e, uint8_t) {
    if (!CanGoDown(e)) return;
    LeaveContact(e.Ctx);
    ScrollToEnd(e.Ctx);
    e.Code = exitcode::kNavigate;
}

void JumpStartKey(FieldEdit& e, uint8_t) {
    LeaveContact(e.Ctx);
    JumpToStart(e.Ctx);
    e.Code = exitcode::kNavigate;
}

void JumpEndKey(FieldEdit& e, uint8_t) {
    LeaveContact(e.Ctx);
    JumpToEnd(e.Ctx);
    e.Code = exitcode::kNavigate;
}

void JumpNumberKey(FieldEdit& e, uint8_t) {
    LeaveContact(e.Ctx);
    JumpToNumber(e.Ctx);
    e.Code = exitcode::kNavigate;
}

// Extended keys: modes, the keyer and the log row.

void InsertModeKey(FieldEdit& e, uint8_t) {
    e.Ctx.Entry.InsertMode = !e.Ctx.Entry.InsertMode;
    RestoreCursorShape(e.Ctx);
}

void QuitKey(FieldEdit& e, uint8_t) {
    e.Code = exitcode::kQuit;
}

void KeyboardModeKey(FieldEdit& e, uint8_t) {
    CwKeyboardMode(e.Ctx);
    e.Code = exitcode::kReenter;
}

void MessageKey(FieldEdit& e, uint8_t scan) {
    SendMessageKey(e.Ctx, scan);
    e.Code = exitcode::kMessage;
}

// Insert sends the exchange; from the CALL field the call is checked for a
// duplicate first so that a dupe gets the dupe text instead.
void ExchangeKey(FieldEdit& e, uint8_t scan) {
    if (e.Is(kCall)) {
        const WindowState saved = SaveWindowState(e.Ctx.Con);
        e.Ctx.Entry.DupeFlag = CheckDuplicate(e.Ctx, e.Text.Get(), e.Ctx.Log.Current().Band.Str());
        SendFKey(e.Ctx, scan);
        RestoreWindowState(e.Ctx.Con, saved);
    } else {
        SendFKey(e.Ctx, scan);
    }
    e.Code = exitcode::kMessage;
}

void SpeedKey(FieldEdit& e, uint8_t scan) {
    ShowCwControlChange(e.Ctx, CwControlKey(e.Ctx, scan));
    e.Code = exitcode::kReenter;
}

void WipeKey(FieldEdit& e, uint8_t) {
    if (e.Ctx.Log.CurrentQso != e.Ctx.Log.NextQso) return;
    WipeEntryRow(e.Ctx, e.Ctx.Log.CurrentQso);
    e.Code = exitcode::kWipe;
}

void ModeKey(FieldEdit& e, uint8_t scan) {
    StepMode(e.Ctx, scan == key::kAltF1 ? -1 : +1);
    e.Code = exitcode::kPageOrMode;
}

void BandKey(FieldEdit& e, uint8_t scan) {
    const int band = scan - (key::kAlt1 - 1);
    LeaveContact(e.Ctx);
    if (!MayLeaveBandFile(e.Ctx, band)) return;
    ChooseBand(e.Ctx, band);
    e.Ctx.Entry.Visited.Slot = 0;  // the slots now hold another band's log
    e.Code = exitcode::kBandChange;
}

void PartialCheckKey(FieldEdit& e, uint8_t) {
    e.Code = exitcode::kBandChange;
}

// Extended keys of the CALL field: searches, dialogs and views.

void DatabaseKey(FieldEdit& e, uint8_t) {
    if (e.Ctx.Station.DbaseOn) SearchDatabase(e.Ctx);
}

void LogSearchKey(FieldEdit& e, uint8_t) {
    LeaveContact(e.Ctx);
    SearchLog(e.Ctx);
    e.Code = exitcode::kNavigate;
}

void NotebookKey(FieldEdit& e, uint8_t) {
    OpenNotebook(e.Ctx);
    e.Code = exitcode::kNavigate;
}

void GmtKey(FieldEdit& e, uint8_t) {
    GmtDialog(e.Ctx);
    e.Code = exitcode::kNavigate;
}

void QsoTimeKey(FieldEdit& e, uint8_t) {
    if (!CanGoDown(e)) return;  // only an earlier contact has a time to correct
    EditQsoDateTime(e.Ctx);
    e.Ctx.Con.TextBackground(colour::kGreen);
    e.Code = exitcode::kNavigate;
}

void HelpKey(FieldEdit& e, uint8_t) {
    HelpScreen(e.Ctx);
    e.Ctx.Con.TextBackground(colour::kGreen);
    e.Code = exitcode::kMessage;
}

// The operating time stands still while the saver runs.
void ScreenSaverKey(FieldEdit& e, uint8_t) {
    Context& ctx = e.Ctx;
    {
        TickGuard guard(ctx.TickMutex);
        ctx.Keyer.ActiveTimeCounting = false;
    }
    ScreenSaver(ctx, WithVersion("V/U/SHF TESKALO ver ") + "  op." + ctx.Station.OwnCall);
    {
        TickGuard guard(ctx.TickMutex);
        ctx.Keyer.ActiveTimeCounting = true;
    }
    ctx.Con.TextBackground(colour::kGreen);
    ctx.Con.TextColor(colour::kWhite);
}

void EditMessageKey(FieldEdit& e, uint8_t scan) {
    EditFKey(e.Ctx, scan);
    e.Code = exitcode::kNavigate;
}

// Extended keys: the rig and the rotator.

void TurnAntennaKey(FieldEdit& e, uint8_t) {
    TurnAntenna(e.Ctx);
}

// The CHK list of CALL or LOC, once any position has logged.
void ShowCheckList(FieldEdit& e) {
    Context& ctx = e.Ctx;
    const bool anyLogged = ctx.Log.NextQso > 1 || !ctx.Net.Others.empty();
    if (!e.Checked() || !ctx.Station.ChkOn || !anyLogged) return;
    if (e.Is(kCall))
        InstantCallCheck(ctx, e.Text.Get());
    else
        InstantLocCheck(ctx, e.Text.Get());
}

// Not a key: the rig, the rotator or the other positions have news.
// Following the rig ends the editor as the band and mode keys do in CALL;
// in the other fields the row is made again with the cursor where it was.
// Contacts of the others redraw the CHK list of the text typed so far.
void OutsideNewsKey(FieldEdit& e, uint8_t) {
    if (ServeNetLink(e.Ctx) && !e.Text.Get().empty()) ShowCheckList(e);
    const RigFollow follow = ServeStationLinks(e.Ctx);
    if (follow == RigFollow::None) return;
    if (!e.Is(kCall))
        e.Code = exitcode::kFollowed;
    else
        e.Code = follow == RigFollow::Band ? exitcode::kBandChange : exitcode::kPageOrMode;
}

using KeyHandler = void (*)(FieldEdit&, uint8_t scan);

struct ExtendedKey {
    uint8_t First, Last;  // range of second key codes
    uint8_t Editors;      // Kind bits of the editors the key works in
    KeyHandler Handler;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {key::kHome, key::kHome, kEvery, HomeKey},
    {key::kEnd, key::kEnd, kEvery, EndKey},
    {key::kLeft, key::kLeft, kEvery, LeftKey},
    {key::kRight, key::kRight, kEvery, RightKey},
    {key::kDelete, key::kDelete, kEvery, DeleteKey},
    {key::kUp, key::kUp, kEvery, UpKey},
    {key::kDown, key::kDown, kEvery, DownKey},
    {key::kPgUp, key::kPgUp, kEvery, PageUpKey},
    {key::kPgDn, key::kPgDn, kEvery, PageDownKey},
    {key::kCtrlHome, key::kCtrlHome, kEvery, ScrollStartKey},
    {key::kCtrlEnd, key::kCtrlEnd, kEvery, ScrollEndKey},
    {key::kAltB, key::kAltB, kCall, JumpStartKey},
    {key::kAltE, key::kAltE, kCall, JumpEndKey},
    {key::kAltJ, key::kAltJ, kCall, JumpNumberKey},
    {key::kAltI, key::kAltI, kEvery, InsertModeKey},
    {key::kAltX, key::kAltX, kEvery, QuitKey},
    {key::kAltK, key::kAltK, kEvery, KeyboardModeKey},
    {key::kF1, key::kF10, kEvery, MessageKey},
    {key::kInsert, key::kInsert, kEvery, ExchangeKey},
    {key::kCtrlPgUp, key::kCtrlPgUp, kEvery, SpeedKey},
    {key::kCtrlPgDn, key::kCtrlPgDn, kEvery, SpeedKey},
    {key::kCtrlLeft, key::kCtrlRight, kEvery, SpeedKey},
    {key::kCtrlF1, key::kCtrlF4, kEvery, SpeedKey},
    {key::kAltF8, key::kAltF8, kEvery, WipeKey},
    {key::kAltF1, key::kAltF2, kCall, ModeKey},
    {key::kAlt1, key::kAlt0, kCall, BandKey},
    {key::kAltP, key::kAltP, kCall, PartialCheckKey},
    {key::kAltD, key::kAltD, kCall, DatabaseKey},
    {key::kAltS, key::kAltS, kCall, LogSearchKey},
    {key::kAltN, key::kAltN, kCall, NotebookKey},
    {key::kAltT, key::kAltT, kCall, GmtKey},
    {key::kAltF, key::kAltF, kCall, QsoTimeKey},
    {key::kAltH, key::kAltH, kCall, HelpKey},
    {key::kAltM, key::kAltM, kCall, ScreenSaverKey},
    {key::kShiftF1, key::kShiftF10, kCall, EditMessageKey},
    {key::kAltR, key::kAltR, kEvery, TurnAntennaKey},
    {key::kOutsideNews, key::kOutsideNews, kEvery, OutsideNewsKey},
};

void OnExtended(FieldEdit& e, uint8_t scan) {
    for (const ExtendedKey& k : kExtendedKeys) {
        if (scan < k.First || scan > k.Last) continue;
        if (k.Editors & e.Type) k.Handler(e, scan);
        return;
    }
}

// The CHK lists follow the CALL and LOC text as it changes.
void AfterKey(FieldEdit& e) {
    if (!e.Checked()) return;
    if (e.Ctx.Entry.FieldModified) ShowCheckList(e);
    e.Ctx.Entry.FieldModified = false;
}

// A queued message, the help, the keyboard mode and a speed or ratio change
// leave the field as it was: every editor goes on with the cursor where it
// stood, so the rest of a text typed around them lands after what was typed.
bool EditEnds(FieldEdit& e) {
    if (e.Code == exitcode::kMessage || e.Code == exitcode::kReenter) e.Code = exitcode::kNone;
    return e.Code != exitcode::kNone;
}

// While the editor waits for a key, the rig, the rotator and the other
// positions are watched: news arrives as the key code kOutsideNews. Without
// them the wait is for keys only.
PcKey ReadEditorKey(Context& ctx) {
    if (!StationLinksSet(ctx) && !NetLinkSet(ctx)) return ctx.Keys.Read();
    IdleHookScope watch(ctx.Keys, [&ctx] {
        const bool station = StationLinksHaveNews(ctx);
        return PollNetLink(ctx) || station;  // both are asked each time
    });
    return ctx.Keys.Read();
}

uint8_t RunEditor(FieldEdit e) {
    StartEdit(e);
    // A steady rig wakes nobody, and what it said while a call was half typed
    // was seen already: the rig is looked at again as every editor starts, so
    // a row left empty by a contact just logged follows it at once, not at
    // the clock's next wake.
    if (StationLinksSet(e.Ctx)) {
        OutsideNewsKey(e, 0);
        if (EditEnds(e)) return e.Code;
    }
    do {
        e.Ctx.Con.GotoXY(e.Column + e.Cursor - 1, e.Row);
        const PcKey k = ReadEditorKey(e.Ctx);
        if (k.Extended)
            OnExtended(e, k.Code);
        else
            OnCharacter(e, UpperLetter(k.Code));
        AfterKey(e);
    } while (!EditEnds(e));
    return e.Code;
}

}  // namespace

uint8_t CallFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<10>& text) {
    return RunEditor(FieldEdit{ctx, kCall, column, row, width, TextOf(ctx, text)});
}

uint8_t RstFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<3>& text) {
    return RunEditor(FieldEdit{ctx, kRst, column, row, width, TextOf(ctx, text)});
}

uint8_t LocFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<6>& text) {
    return RunEditor(FieldEdit{ctx, kLoc, column, row, width, TextOf(ctx, text)});
}

uint8_t RcvdNumberFieldEditor(Context& ctx, int column, uint8_t& row, int width) {
    const int slot = ctx.Log.CurrentQso;
    FieldText text{[&ctx, slot] { return RowRcvdNumber(ctx, slot); },
                   [&ctx, slot](const std::string& s) { SetRowRcvdNumber(ctx, slot, s); }};
    return RunEditor(FieldEdit{ctx, kRcvdNr, column, row, width, std::move(text)});
}

void WipeEntryRow(Context& ctx, int slot) {
    {
        TickGuard guard(ctx.TickMutex);  // the tick's macros read the Call
        QsoRecord& r = ctx.Log.Slot(slot);
        r.Date = "";
        r.Time = "";
        r.Call = "";
        r.Loc = "";
        r.Points = 0;
        r.Bonus = 0;
    }
    SetRowRcvdNumber(ctx, slot, "");
    ctx.Con.GotoXY(ContactLineColumns(ctx).Loc, ctx.Log.CurrentRow);
    WriteBlanks(ctx.Con, 6);
}

}  // namespace teskalo
