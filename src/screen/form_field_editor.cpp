// The editor of dialog and form fields: always overwrites, accepts the printable
// range from "&" to "z" and the space (and, where the caller asks, the CP437
// letters), ends on Enter, Tab, Esc and, as the caller wants, Up, Down and
// Ctrl-Enter.

#include "screen/form_field_editor.h"

#include <algorithm>
#include <string>

#include "model/text_edit.h"
#include "platform/text/cp437.h"

namespace teskalo {
namespace {

// State of one edit, living as long as a FormFieldEditor call. Text is the caller's own string, so
// changes remain even after Esc. Cursor counts from 1, and the loop runs while Code is kNone.
struct FormEdit {
    Context& Ctx;
    int Column;
    int Line;
    int Width;
    std::string& Text;
    const FormFieldKeys& Keys;
    int Cursor = 1;
    uint8_t Code = exitcode::kNone;
};

void ShowText(FormEdit& f, int trailingBlanks) {
    f.Ctx.Con.GotoXY(f.Column, f.Line);
    f.Ctx.Con.Write(f.Text);
    f.Ctx.Con.Write(std::string(static_cast<size_t>(trailingBlanks), ' '));
}

bool Typeable(const FormEdit& f, int c) {
    if (c == ' ' || (c >= '&' && c <= 'z')) return true;
    return f.Keys.Letters && c < 256 && IsCp437Letter(static_cast<uint8_t>(c));
}

void TypeCharacter(FormEdit& f, char c) {
    // Looks at the text, not the cursor: a text as long as the width takes no further character,
    // even over an existing one.
    if (f.Text.size() >= static_cast<size_t>(f.Width)) return;
    f.Ctx.Entry.FormModified = true;
    // Overwriting is a delete and an insert at the same place.
    DeleteAt(f.Text, f.Cursor);
    InsertAt(f.Text, f.Cursor, c, f.Keys.Capacity);
    ShowText(f, 0);
    ++f.Cursor;
    // A field that takes more keys than it holds keeps the cursor on its text.
    if (f.Keys.Capacity < static_cast<size_t>(f.Width))
        f.Cursor = std::min(f.Cursor, static_cast<int>(f.Text.size()) + 1);
}

void Backspace(FormEdit& f) {
    // Takes the last character wherever the cursor stands; the whole width is then blanked and
    // redrawn, and the cursor goes after the text.
    if (!f.Text.empty()) f.Text.pop_back();
    f.Ctx.Con.GotoXY(f.Column, f.Line);
    f.Ctx.Con.Write(std::string(static_cast<size_t>(f.Width), ' '));
    ShowText(f, 0);
    f.Cursor = static_cast<int>(f.Text.size()) + 1;
}

void OnCharacter(FormEdit& f, int c) {
    if (Typeable(f, c)) {
        TypeCharacter(f, static_cast<char>(c));
        return;
    }
    switch (c) {
        case key::kEnter:
            f.Code = exitcode::kEnter;
            break;
        case key::kTab:
            f.Code = exitcode::kTab;
            break;
        case key::kCtrlEnter:
            if (f.Keys.CtrlEnterEnds) f.Code = exitcode::kSpace;
            break;
        case key::kEsc:
            f.Code = exitcode::kReenter;
            break;
        case key::kBackspace:
            Backspace(f);
            break;
        default:
            break;  // other control characters do nothing
    }
}

void OnExtended(FormEdit& f, int scan) {
    switch (scan) {
        case key::kDelete:
            DeleteAt(f.Text, f.Cursor);
            // The one blank wipes the last character's old place after the text moved left.
            ShowText(f, 1);
            break;
        case key::kLeft:
            if (f.Cursor > 1) --f.Cursor;
            break;
        case key::kRight:
            // May go past the end of the text, up to the field's last column.
            if (f.Cursor < f.Width) ++f.Cursor;
            break;
        case key::kUp:
            f.Code = f.Keys.Up();
            break;
        case key::kDown:
            f.Code = f.Keys.Down();
            break;
        default:
            break;
    }
}

}  // namespace

uint8_t FormFieldEditor(Context& ctx, int column, int line, int width, std::string& text,
                        const FormFieldKeys& keys) {
    FormEdit f{ctx, column, line, width, text, keys};
    if (f.Text.size() > keys.Capacity) f.Text.resize(keys.Capacity);
    ShowText(f, f.Text.empty() ? width : 0);
    while (f.Code == exitcode::kNone) {
        ctx.Con.GotoXY(f.Column + f.Cursor - 1, f.Line);
        const PcKey k = ctx.Keys.Read();
        if (k.Extended)
            OnExtended(f, k.Code);
        else
            OnCharacter(f, keys.KeepCase ? k.Code : Cp437Capital(k.Code));
    }
    return f.Code;
}

}  // namespace teskalo
