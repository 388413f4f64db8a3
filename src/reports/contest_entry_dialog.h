#pragma once
// The dialog of the contest-entry files (EDI, Cabrillo): contest name, section,
// TX/RX, antenna, antenna height, power and club, in this order, each offered
// as last used (by this dialog, REPORT or PRINTLOG, or in an earlier run).

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/context.h"

namespace teskalo {

// The way every contest dialog goes through its fields: edit(i) edits field i
// (0 first) and returns the editor's exit code. Enter and Down go to the next
// field, Tab and Up back to the one before, any other code edits the same field
// again; Enter on the last field returns true, Esc returns false.
bool EditFieldsInTurn(int count, const std::function<uint8_t(int field)>& edit);

// One text of the contest details at its place in a dialog's window.
struct DetailField {
    int Column;
    int Line;
    std::string ContestDetails::*Text;
    size_t Width;
};
// Writes each field's value at its place, so that the dialog offers them.
void ShowDetailFields(Context& ctx, std::span<const DetailField> fields,
                      const ContestDetails& values);
// Edits one field in the dialogs' form editor, the letters in the case typed
// (REPORT and PRINTLOG write their texts as the operator spells them).
uint8_t EditDetailField(Context& ctx, const DetailField& field, ContestDetails& values);

// Enter and Down go to the next field, Tab and Up back to the one before;
// Enter on the last field keeps the values in ctx.Settings.Details and returns
// true. Esc returns false and leaves them as they were.
bool ContestEntryDialog(Context& ctx, const std::string& title);

}  // namespace teskalo
