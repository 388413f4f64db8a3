/*
 * Runs the form in which the operator fills in the contest details, and supplies the
 * field-by-field loop for other dialogs as well. EditFieldsInTurn calls the given editor for one
 * field, and NextField turns the exit code into the next field index until the index leaves the
 * range. ContestEntryDialog edits a copy of the stored details and puts it back when the form is
 * accepted.
 */
#include "reports/contest_entry_dialog.h"

#include <algorithm>
#include <array>

#include "platform/term/pc_colour.h"
#include "screen/form_field_editor.h"

namespace teskalo {

namespace {

constexpr int kLeft = 12, kTop = 6, kRight = 68, kBottom = 18;
constexpr int kLabelColumn = 3, kFieldColumn = 18, kFirstLine = 2;
constexpr uint8_t kTitleAttr = 10, kFrameAttr = 11;

struct DialogField {
    const char* Label;
    std::string ContestDetails::*Text;
    size_t Width;
};

// The row order sets both the screen line and the editing order. The member pointers let drawing
// and editing share this table, so a new row needs no further code, just room on the screen.
constexpr std::array<DialogField, 7> kFields{{
    {"CONTEST NAME :", &ContestDetails::ContestName, kDetailTextLength},
    {"SECTION      :", &ContestDetails::Section, kDetailTextLength},
    {"TX/RX        :", &ContestDetails::TxRx, kDetailTextLength},
    {"ANTENNA      :", &ContestDetails::Antenna, kDetailTextLength},
    {"ANT. HEIGHT  :", &ContestDetails::AntennaHeight, kDetailTextLength},
    {"POWER (W)    :", &ContestDetails::Power, kPowerTextLength},
    {"CLUB         :", &ContestDetails::Club, kDetailTextLength},
}};
constexpr int kFieldCount = static_cast<int>(kFields.size());

int LineOf(int field) {
    return kFirstLine + field;
}

void DrawDialog(Context& ctx, const ContestDetails& values) {
    Console& con = ctx.Con;
    con.ClrScr();
    con.TextColor(colour::kWhite);
    for (int i = 0; i < kFieldCount; ++i) {
        const DialogField& f = kFields[static_cast<size_t>(i)];
        con.WriteAt(kLabelColumn, LineOf(i), f.Label);
        con.WriteAt(kFieldColumn, LineOf(i), values.*(f.Text));
    }
    con.TextColor(colour::kLightCyan);
    con.WriteAt(kLabelColumn, 10, "ANT. HEIGHT in m: above ground;above sea level");
    con.WriteAt(kLabelColumn, 11, "Enter on CLUB writes, Esc leaves");
    con.TextColor(colour::kYellow);
}

// The field to edit after the editor's exit code; count accepts, -1 leaves.
int NextField(int field, int count, uint8_t code) {
    // Enter may step past the end, Down may not: with seven fields, Enter on field 6 gives 7 and
    // accepts, while Down stays on 6. Up on field 0 stays there.
    switch (code) {
        case exitcode::kEnter:
            return field + 1;
        case exitcode::kMessage:  // Down
            return std::min(field + 1, count - 1);
        case exitcode::kTab:
        case exitcode::kNavigate:  // Up
            return std::max(field - 1, 0);
        case exitcode::kReenter:  // Esc
            return -1;
        default:
            return field;
    }
}

}  // namespace

// The loop ends with the index at count (accepted) or at -1 (left), so its sign is the result. A
// count of 0 returns true without calling edit.
bool EditFieldsInTurn(int count, const std::function<uint8_t(int field)>& edit) {
    int field = 0;
    while (field >= 0 && field < count) field = NextField(field, count, edit(field));
    return field >= 0;
}

void ShowDetailFields(Context& ctx, std::span<const DetailField> fields,
                      const ContestDetails& values) {
    for (const DetailField& f : fields) ctx.Con.WriteAt(f.Column, f.Line, values.*(f.Text));
}

uint8_t EditDetailField(Context& ctx, const DetailField& field, ContestDetails& values) {
    FormFieldKeys keys;
    keys.Capacity = field.Width;
    keys.Letters = true;
    keys.KeepCase = true;
    return FormFieldEditor(ctx, field.Column, field.Line, static_cast<int>(field.Width),
                           values.*(field.Text), keys);
}

bool ContestEntryDialog(Context& ctx, const std::string& title) {
    // A working copy: the editor changes its texts field by field, and Esc simply drops it.
    ContestDetails values = ctx.Settings.Details;
    ctx.Popups.OpenPopup(ctx.Con, kLeft, kTop, kRight, kBottom, title, kTitleAttr, kFrameAttr);
    DrawDialog(ctx, values);
    const bool accepted = EditFieldsInTurn(kFieldCount, [&ctx, &values](int field) {
        const DialogField& f = kFields[static_cast<size_t>(field)];
        FormFieldKeys keys;
        keys.Capacity = f.Width;
        keys.Letters = true;  // names and places as the operator spells them
        return FormFieldEditor(ctx, kFieldColumn, LineOf(field), static_cast<int>(f.Width),
                               values.*(f.Text), keys);
    });
    // Closed before the result is examined, so both ways out remove the popup.
    ctx.Popups.ClosePopup(ctx.Con);
    if (!accepted) return false;
    ctx.Settings.Details = values;
    return true;
}

}  // namespace teskalo
