#pragma once
// Keyboard sending and the speed and weighting keys.

#include <cstdint>
#include <string>

#include "core/context.h"

namespace teskalo {

// key: Ctrl-PgUp/PgDn, Ctrl-Left/Right (speed 20..60), Ctrl-F1/F2 (dot/dash
// ratio), Ctrl-F3/F4 (dot/space ratio); any other key changes nothing. With
// `show` (from the field editors) the new value is displayed; the log window
// is current again afterwards. Every key recomputes the timing, which also
// discards the type-ahead.
void CwControlKey(Context& ctx, uint8_t key, bool show);
// Alt-K: typed characters and the function keys are sent until Esc on an idle
// keyer, Alt-K or Alt-X. The status box is closed on leaving; what is queued
// goes on being sent.
void CwKeyboardMode(Context& ctx);

// Makes the header panel (screen columns 2..60, rows 1..8) the current window,
// white on red, without clearing it.
void SelectHeaderArea(Context& ctx);
// An untitled popup centred on column x with its top on row y, showing `text`
// in attribute `colour`; the caller closes it.
void StatusBox(Context& ctx, int x, int y, const std::string& text, uint8_t colour);

}  // namespace teskalo
