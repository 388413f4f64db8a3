#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {

// The status values of the header panel. Each is a field of its own width
// beside its label, filled whole by every new value, so no tail of a longer
// value shown before stays behind ("COM12" after "COM1").
enum class HeaderField {
    Accel,   // CW ACCEL.
    Port,    // PORT CW, the command as typed
    Rts,     // RTS STAT.
    Tone,    // CW TONE
    Speed,   // SPEED
    Abbrev,  // CW ABBREV
    Dbase,   // DBASE of DBASE/CHK, three characters before its " / "
    Chk,     // CHK of DBASE/CHK
    CqLoop,  // F1 LOOP
    Serial,  // "SERIAL :  ON" in the title box while the received-number field is on
    // The same mark in the title box's lower edge, where it stands while a rig's
    // frequency and mode take the title row's right side.
    SerialInFrame,
};

// Writes a status value into its header field (white on red), blanks after it
// to the field's end and cut to its width; the log window (green) is current
// again afterwards.
void WriteHeaderStatus(Context& ctx, HeaderField field, const std::string& value);
// Makes the header panel (screen columns 2..60, rows 1..8) the current window,
// white on red, without clearing it.
void SelectHeaderArea(Context& ctx);

}  // namespace teskalo
