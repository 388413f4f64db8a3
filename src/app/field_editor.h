#pragma once
// The field editors of the entry row (CALL, reports, LOC) that are also the key
// dispatcher of the whole program.

#include <cstdint>
#include <string>

#include "model/context.h"
#include "screen/cursor_shape.h"
#include "screen/exit_codes.h"
#include "screen/form_field_editor.h"

namespace teskalo {

// Each edits one field of the current row in place and returns the exit code.
// `column` is a log-window column; `row` is CurrentRow (navigation moves it).
uint8_t CallFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<10>& text);
uint8_t RstFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<3>& text);
uint8_t LocFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<6>& text);
// The received number of the row of slot CurrentQso (digits only, at most `width`).
uint8_t RcvdNumberFieldEditor(Context& ctx, int column, uint8_t& row, int width);

// The CHK lists while typing (check window, screen rows 19..25).
void InstantCallCheck(Context& ctx, const std::string& text);
void InstantLocCheck(Context& ctx, const std::string& text);

// Alt-F8 on the entry row.
void WipeEntryRow(Context& ctx, int slot);

}  // namespace teskalo
