#include "app/notebook_view.h"

#include <algorithm>

#include "database/notebook.h"
#include "platform/term/pc_colour.h"
#include "screen/bottom_line.h"
#include "screen/form_field_editor.h"
#include "screen/log_window.h"
#include "screen/popup.h"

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

void DrawEntry(Context& ctx, int n, int line) {
    const NotebookEntry& e = ctx.Notes.Entries[static_cast<size_t>(n)];
    ctx.Con.WriteAt(2, line, Spaces(15));
    ctx.Con.WriteAt(2, line, e.Call);
    ctx.Con.WriteAt(17, line, Spaces(7));
    ctx.Con.WriteAt(17, line, e.Loc);
    ctx.Con.WriteAt(kQrbColumn, line, PadNumber(e.Qrb, 5));
    ctx.Con.WriteAt(32, line, Spaces(20));
    ctx.Con.WriteAt(32, line, e.Remarks);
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
                           " TAB     -  JUMP TO NEXT FIELD", " CTRL-J  -  COPY RECORD TO LOG",
                           " ESC     -  EXIT"};
    // Line by line, so the last one does not scroll the window.
    for (int i = 0; i < 5; ++i) ctx.Con.WriteAt(1, i + 1, lines[i]);
}

void OpenNotebookWindow(Context& ctx) {
    ctx.Con.TextBackground(colour::kBlue);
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

void ShowQrb(Context& ctx) {
    ctx.Con.WriteAt(kQrbColumn, ctx.Notes.NoteRow, PadNumber(ComputeNoteQrb(ctx), 5));
}

// Enter in the remarks: on to a new line. The last entry has no line after it.
void FinishLine(Context& ctx) {
    NotebookState& n = ctx.Notes;
    if (!AdvanceNote(ctx)) {
        const WindowState saved = SaveWindowState(ctx.Con);
        BottomLineMessage(ctx, "  Notebook full: 300 lines");
        RestoreWindowState(ctx.Con, saved);
        return;
    }
    ctx.Con.GotoXY(1, n.NoteRow);
    ctx.Con.NewLine();  // scrolls on the last line
    n.NoteRow = std::min(n.NoteRow + 1, kNoteLines);
    // A line scrolled in is blank; an entry met again after moving up shows its text.
    if (!IsEmpty(CurrentNoteEntry(ctx))) DrawEntry(ctx, n.CurrentNote, n.NoteRow);
}

// The copied call and locator show in the entry row at once, where the window
// shows it: a locator left unseen until CALL is left gets typed again.
void ShowCopiedNote(Context& ctx) {
    const Logbook& log = ctx.Log;
    const int line = log.CurrentRow + log.NextQso - log.CurrentQso;
    if (line < 1 || line > kLogWindowLines) return;
    const QsoRecord& r = log.Slot(log.NextQso);
    const LogColumns& col = ContactLineColumns(ctx);
    PutLogText(ctx, col.Call, line, (r.Call.Str() + Spaces(10)).substr(0, 10));
    PutLogText(ctx, col.Loc, line, (r.Loc.Str() + Spaces(6)).substr(0, 6));
}

void CloseNotebook(Context& ctx) {
    ctx.Popups.ClosePopup(ctx.Con);
    ctx.Popups.ClosePopup(ctx.Con);
    ctx.Con.TextBackground(colour::kGreen);
}

// The field after Enter (code 0) or Tab (code 1), with the work Enter does on the way.
NoteField NextField(Context& ctx, NoteField field, uint8_t code) {
    const bool enter = code == 0;
    switch (field) {
        case kCallField:
            return kLocField;
        case kLocField:
            if (enter) ShowQrb(ctx);
            return kRemarksField;
        case kRemarksField:
            if (enter) FinishLine(ctx);
            return kCallField;
    }
    return kCallField;
}

}  // namespace

// The dialogs' form editor, with Up and Down moving through the notebook and
// Ctrl-Enter ending the edit.
uint8_t NoteFieldEditor(Context& ctx, int column, int row, int width, size_t capacity,
                        std::string& text) {
    NotebookState& n = ctx.Notes;
    FormFieldKeys keys;
    keys.Capacity = capacity;
    keys.Up = [&ctx, &n] {
        if (n.CurrentNote <= 1) return exitcode::kNone;
        NoteUp(ctx);
        return exitcode::kNavigate;
    };
    keys.Down = [&ctx, &n] {
        if (n.CurrentNote >= n.NoteCount) return exitcode::kNone;
        NoteDown(ctx);
        return exitcode::kNavigate;
    };
    keys.CtrlEnterEnds = true;
    return FormFieldEditor(ctx, column, row, width, text, keys);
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
    uint8_t code = exitcode::kNone;
    for (;;) {
        const NoteFieldSpec& layout = kNoteFields[field];
        code = NoteFieldEditor(ctx, layout.Column, ctx.Notes.NoteRow, layout.Width, layout.Capacity,
                               CurrentNoteEntry(ctx).*layout.Text);
        if (code == 2) CopyNoteToLog(ctx);
        if (code == 2 || code == 5) break;
        if (code == 0 || code == 1) field = NextField(ctx, field, code);
    }
    CloseNotebook(ctx);
    if (code == 2) ShowCopiedNote(ctx);
}

}  // namespace teskalo
