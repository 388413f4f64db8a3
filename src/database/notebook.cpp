#include "database/notebook.h"

#include <algorithm>

#include "commands/bottom_line.h"
#include "core/field_editor.h"
#include "core/text_edit.h"
#include "scoring/locator.h"

namespace teskalo {

namespace {

inline constexpr int kNoteLines = 5;

struct NoteFieldSpec {
    int Column;
    int Width;
    size_t Capacity;
    std::string NotebookEntry::*Text;
};

enum NoteField { kCallField, kLocField, kRemarksField };

constexpr NoteFieldSpec kNoteFields[] = {
    {2, 14, 10, &NotebookEntry::Call},
    {17, 6, 6, &NotebookEntry::Loc},
    {32, 19, 19, &NotebookEntry::Remarks},
};

inline constexpr int kQrbColumn = 24;

std::string Spaces(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

NotebookEntry& CurrentEntry(Context& ctx) {
    return ctx.Notes.Entries[static_cast<size_t>(ctx.Notes.CurrentNote)];
}

void WriteAt(Context& ctx, int column, int line, const std::string& text) {
    ctx.Con.GotoXY(column, line);
    ctx.Con.Write(text);
}

void DrawEntry(Context& ctx, int n, int line) {
    const NotebookEntry& e = ctx.Notes.Entries[static_cast<size_t>(n)];
    WriteAt(ctx, 2, line, Spaces(15));
    WriteAt(ctx, 2, line, e.Call);
    WriteAt(ctx, 17, line, Spaces(7));
    WriteAt(ctx, 17, line, e.Loc);
    WriteAt(ctx, kQrbColumn, line, PadNumber(e.Qrb, 5));
    WriteAt(ctx, 32, line, Spaces(20));
    WriteAt(ctx, 32, line, e.Remarks);
}

// Draws entry n on the line, or leaves the line blank when there is no entry n.
void DrawEntryOrBlank(Context& ctx, int n, int line) {
    if (n >= 1 && n <= kNotebookEntries) {
        DrawEntry(ctx, n, line);
    } else {
        ctx.Con.GotoXY(1, line);
        ctx.Con.ClrEol();
    }
}

bool IsEmpty(const NotebookEntry& e) {
    return e.Call.empty() && e.Loc.empty() && e.Remarks.empty();
}

void OpenHelp(Context& ctx) {
    ctx.Popups.OpenPopup(ctx.Con, 45, 18, 78, 24, " NOTEBOOK HELP ", 11, 11);
    ctx.Con.ClrScr();
    const char* lines[] = {" \x18       -  ONE UP", " \x19       -  ONE DOWN",
                           " TAB     -  JUMP TO NEXT FIELD", " CTR-ENT -  COPY RECORD TO LOG",
                           " ESC     -  EXIT"};
    // Line by line, so the last one does not scroll the window.
    for (int i = 0; i < 5; ++i) WriteAt(ctx, 1, i + 1, lines[i]);
}

void OpenNotebookWindow(Context& ctx) {
    ctx.Con.TextBackground(1);
    const std::string bar = "\xCD";
    auto bars = [&bar](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += bar;
        return s;
    };
    ctx.Popups.OpenPopup(ctx.Con, 24, 2, 78, 8,
                         "CALL" + bars(7) + "LOC" + bars(5) + "QRB" + bars(11) + "REMARKS", 11, 11);
    ctx.Con.ClrScr();
}

void ComputeQrb(Context& ctx) {
    NotebookEntry& e = CurrentEntry(ctx);
    e.Qrb = IsBadLocator(e.Loc, EmptyLocatorMark)
                ? 0
                : QrbAndAzimuth(ctx.OwnPosition, LocatorToPosition(e.Loc)).DistanceKm;
    WriteAt(ctx, kQrbColumn, ctx.Notes.NoteRow, PadNumber(e.Qrb, 5));
}

// Enter in the remarks: on to a new line. The last entry has no line after it.
void FinishLine(Context& ctx) {
    NotebookState& n = ctx.Notes;
    if (n.CurrentNote >= kNotebookEntries) {
        const WindowState saved = SaveWindowState(ctx.Con);
        BottomLineMessage(ctx, "  Notebook full: 300 lines");
        RestoreWindowState(ctx.Con, saved);
        return;
    }
    ctx.Con.GotoXY(1, n.NoteRow);
    ctx.Con.NewLine();  // scrolls on the last line
    ++n.CurrentNote;
    n.NoteCount = std::max(n.NoteCount, n.CurrentNote);
    n.NoteRow = std::min(n.NoteRow + 1, kNoteLines);
    // A line scrolled in is blank; an entry met again after moving up shows its text.
    if (!IsEmpty(CurrentEntry(ctx))) DrawEntry(ctx, n.CurrentNote, n.NoteRow);
}

void CopyToLog(Context& ctx) {
    const NotebookEntry& e = CurrentEntry(ctx);
    QsoRecord& r = ctx.Log.Slot(ctx.Log.NextQso);
    TickGuard guard(ctx.TickMutex);  // the keyer's macros read the call
    r.Call = e.Call;
    r.Loc = e.Loc;
}

void CloseNotebook(Context& ctx) {
    ctx.Popups.ClosePopup(ctx.Con);
    ctx.Popups.ClosePopup(ctx.Con);
    ctx.Con.TextBackground(2);
}

// The field after Enter (code 0) or Tab (code 1), with the work Enter does on the way.
NoteField NextField(Context& ctx, NoteField field, uint8_t code) {
    const bool enter = code == 0;
    switch (field) {
        case kCallField:
            return kLocField;
        case kLocField:
            if (enter) ComputeQrb(ctx);
            return kRemarksField;
        case kRemarksField:
            if (enter) FinishLine(ctx);
            return kCallField;
    }
    return kCallField;
}

// Note field editor.

struct NoteEdit {
    Context& Ctx;
    int Column;
    int Row;
    int Width;
    size_t Capacity;
    std::string& Text;
    int Cursor = 1;
    uint8_t Code = 255;
};

void ShowText(NoteEdit& f, int trailingBlanks) {
    WriteAt(f.Ctx, f.Column, f.Row, f.Text + Spaces(trailingBlanks));
}

bool Typeable(int c) {
    return c == ' ' || (c >= '&' && c <= 'z');
}

void TypeCharacter(NoteEdit& f, char c) {
    if (f.Text.size() >= static_cast<size_t>(f.Width)) return;
    DeleteAt(f.Text, f.Cursor);
    InsertAt(f.Text, f.Cursor, c, f.Capacity);
    ShowText(f, 0);
    // The call field takes keys up to 14 but holds 10: the cursor stays on the text.
    f.Cursor = std::min(f.Cursor + 1, static_cast<int>(f.Text.size()) + 1);
}

void Backspace(NoteEdit& f) {
    if (!f.Text.empty()) f.Text.pop_back();
    WriteAt(f.Ctx, f.Column, f.Row, Spaces(f.Width));
    ShowText(f, 0);
    f.Cursor = static_cast<int>(f.Text.size()) + 1;
}

void OnCharacter(NoteEdit& f, int c) {
    if (Typeable(c)) {
        TypeCharacter(f, static_cast<char>(c));
        return;
    }
    switch (c) {
        case key::kEnter:
            f.Code = 0;
            break;
        case key::kTab:
            f.Code = 1;
            break;
        case key::kCtrlEnter:
            f.Code = 2;
            break;
        case key::kEsc:
            f.Code = 5;
            break;
        case key::kBackspace:
            Backspace(f);
            break;
        default:
            break;
    }
}

void OnExtended(NoteEdit& f, int scan) {
    NotebookState& n = f.Ctx.Notes;
    switch (scan) {
        case key::kDelete:
            DeleteAt(f.Text, f.Cursor);
            ShowText(f, 1);
            break;
        case key::kLeft:
            if (f.Cursor > 1) --f.Cursor;
            break;
        case key::kRight:
            if (f.Cursor < f.Width) ++f.Cursor;
            break;
        case key::kUp:
            if (n.CurrentNote > 1) {
                NoteUp(f.Ctx);
                f.Code = 3;
            }
            break;
        case key::kDown:
            if (n.CurrentNote < n.NoteCount) {
                NoteDown(f.Ctx);
                f.Code = 3;
            }
            break;
        default:
            break;
    }
}

}  // namespace

uint8_t NoteFieldEditor(Context& ctx, int column, int row, int width, size_t capacity,
                        std::string& text) {
    NoteEdit f{ctx, column, row, width, capacity, text};
    if (f.Text.size() > capacity) f.Text.resize(capacity);
    ShowText(f, f.Text.empty() ? width : 0);
    while (f.Code == 255) {
        ctx.Con.GotoXY(f.Column + f.Cursor - 1, f.Row);
        const int c = ctx.Keys.ReadKey();
        if (c == 0)
            OnExtended(f, ctx.Keys.ReadKey());
        else
            OnCharacter(f, UpperLetter(c));
    }
    return f.Code;
}

void DrawNotebook(Context& ctx) {
    NotebookState& n = ctx.Notes;
    n.NoteRow = 1;
    for (int e = std::max(1, n.CurrentNote - 4); e <= n.CurrentNote; ++e) {
        DrawEntry(ctx, e, n.NoteRow);
        if (n.NoteRow < kNoteLines) {
            ++n.NoteRow;
        } else {
            ctx.Con.GotoXY(1, kNoteLines);
            ctx.Con.NewLine();
        }
    }
    --n.NoteRow;
}

void RedrawNotes(Context& ctx, bool currentOnTop) {
    const int first = currentOnTop ? ctx.Notes.CurrentNote : ctx.Notes.CurrentNote - 4;
    for (int line = 1; line <= kNoteLines; ++line) DrawEntryOrBlank(ctx, first + line - 1, line);
}

void NoteUp(Context& ctx) {
    NotebookState& n = ctx.Notes;
    --n.CurrentNote;
    if (n.NoteRow == 1)
        RedrawNotes(ctx, true);
    else
        --n.NoteRow;
}

void NoteDown(Context& ctx) {
    NotebookState& n = ctx.Notes;
    ++n.CurrentNote;
    if (n.NoteRow == kNoteLines)
        RedrawNotes(ctx, false);
    else
        ++n.NoteRow;
}

void OpenNotebook(Context& ctx) {
    OpenHelp(ctx);
    ctx.Notes.CurrentNote = ctx.Notes.NoteCount;
    OpenNotebookWindow(ctx);
    DrawNotebook(ctx);
    NoteField field = kCallField;
    for (;;) {
        const NoteFieldSpec& spec = kNoteFields[field];
        const uint8_t code = NoteFieldEditor(ctx, spec.Column, ctx.Notes.NoteRow, spec.Width,
                                             spec.Capacity, CurrentEntry(ctx).*spec.Text);
        if (code == 2) CopyToLog(ctx);
        if (code == 2 || code == 5) break;
        if (code == 0 || code == 1) field = NextField(ctx, field, code);
    }
    CloseNotebook(ctx);
}

void ClearNotebook(Context& ctx) {
    for (auto& e : ctx.Notes.Entries) e = NotebookEntry{};
}

}  // namespace teskalo
