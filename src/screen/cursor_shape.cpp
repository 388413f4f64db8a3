/*
 * Sets the console's cursor shape, given directly or derived from the entry's insert mode.
 */
#include "screen/cursor_shape.h"

namespace teskalo {

void SetCursorShape(Context& ctx, CursorShape shape) {
    ctx.Con.SetCursorShape(shape);
}

void RestoreCursorShape(Context& ctx) {
    SetCursorShape(ctx, ctx.Entry.InsertMode ? CursorShape::Block : CursorShape::Underline);
}

}  // namespace teskalo
