#pragma once
// The log window (screen columns 2..60, rows 10..17, white on green) inside its
// frame.
// Window line l shows slot CurrentQso when l == CurrentRow.

#include <string>
#include <string_view>

#include "model/context.h"

namespace teskalo {

// Window columns of a contact line.
namespace logcol {
inline constexpr int kNumber = 4, kTime = 9, kCall = 14, kRstSent = 25, kRstRcvd = 29;
inline constexpr int kBand = 33, kLoc = 38, kMode = 45, kPoints = 49, kBonus = 55;
}  // namespace logcol

// Window columns of a contact line's fields in the layout in use: logcol, or
// with the received-number field on (SERIAL) the layout of lognrcol, where
// every field moves. RcvdNr is 0 where the line has no such field.
struct LogColumns {
    int Number, Time, Call, RstSent, RstRcvd, RcvdNr, Band, Loc, Mode, Points, Bonus;
};
const LogColumns& ContactLineColumns(const Context& ctx);

enum class Anchor { Top, Bottom };

// Selects the log window with green background (text colour left as it is).
void SelectLogWindow(Context& ctx);
// The double frame, the column header, then the cleared log window; text colour 15.
void DrawLogFrame(Context& ctx);
// First drawing after a load: expects CurrentQso = contacts loaded; leaves
// CurrentQso = NextQso and CurrentRow on the entry row.
void DrawLogWindow(Context& ctx);
void RedrawLogWindow(Context& ctx, Anchor anchor);
// Redraws all eight lines with slot `first` on line 1.
void RedrawLogWindowFrom(Context& ctx, int first);
// The points column's text: right-aligned in 4 places and blank-filled to 5,
// so that a shorter value written over a five-digit one leaves no digit behind.
std::string PointsText(long points);
// Draws slot `slot` on window line `line`, in the layout in use.
void DrawContactLine(Context& ctx, int slot, int line);
// After a change of layout: the frame's column header and every window line
// again, the window still showing slot CurrentQso on line CurrentRow.
void RedrawLogLayout(Context& ctx);
// Writes the text into window line `line` from `column` on, cell by cell in the
// text attribute and cut at the window's last column, where the console would
// wrap and, on the last line, scroll. The cursor stays where it was.
void PutLogText(Context& ctx, int column, int line, std::string_view text);

}  // namespace teskalo
