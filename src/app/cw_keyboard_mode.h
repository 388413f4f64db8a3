#pragma once
#include <cstdint>
#include <string>

#include "model/context.h"

namespace teskalo {
// Alt-K: typed characters and the function keys are sent until Esc on an idle
// keyer, Alt-K or Alt-X. The status box is closed on leaving; what is queued
// goes on being sent.
void CwKeyboardMode(Context& ctx);
// An untitled popup centred on column x with its top on row y, showing `text`
// in attribute `colour`; the caller closes it.
void StatusBox(Context& ctx, int x, int y, const std::string& text, uint8_t colour);
}  // namespace teskalo
