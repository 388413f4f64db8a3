#pragma once
// The received-number field of the log rows, on while SERIAL is: its editor's
// place in the walk through a row, the storing of a contact's extras with the
// contact, and the SERIAL command with its mark in the header.

#include "model/context.h"

namespace teskalo {

// Where the walk through the row goes after the number field.
enum class NumberFieldExit {
    Stay,
    Loc,
    RstRcvd,
    Call,
    Followed
};  // Followed: the rig moved the log
// Edits the number of the row of slot CurrentQso: Enter and Space go on to LOC,
// Tab back to RR; an F key or a speed key stays, so the number asked for
// again can be typed at once.
NumberFieldExit EditRcvdNumberField(Context& ctx);
// Shows the row's number in its column.
void ShowRowRcvdNumber(Context& ctx);

// The contact in slot `n` was just stored; its extras follow it to disk before
// the next key. A new contact takes the number typed on the entry row (none
// with the field off); a revised one keeps what it has, revised in place.
void StoreContactExtras(Context& ctx, int n, bool isNew);

// The SERIAL command: the field on or off, the log window in its layout, the
// header mark. The setting is kept in the settings file at quit.
void ToggleSerialField(Context& ctx);
// The header's mark of the field while it is on, nothing (the header as it
// always was) while it is off; with a rig configured it stands in the title
// box's lower edge, as the rig takes the title row.
void ShowSerialState(Context& ctx);

}  // namespace teskalo
