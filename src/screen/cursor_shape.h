#pragma once
#include "model/context.h"

namespace teskalo {
void SetCursorShape(Context& ctx, CursorShape shape);
// Block in insert mode, underline in overwrite mode.
void RestoreCursorShape(Context& ctx);
}  // namespace teskalo
