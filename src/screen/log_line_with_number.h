#pragma once
// The log window's contact line while the received-number field is on. The
// number takes four columns between RR and BAND; to find them within the 59
// columns the line starts at the window's first column and every field is one
// blank apart, so the bonus ends in the window's last column:
//   NNNN HHMM CALLSIGN.. RS  RR  NR   BAND LOCLOC MOD POINT BON
//   1    6    11         22  26  30   35   40     47  51    57

#include <string>
#include <string_view>

#include "model/context.h"

namespace teskalo {

// Window columns of a contact line with the received number.
namespace lognrcol {
inline constexpr int kNumber = 1, kTime = 6, kCall = 11, kRstSent = 22, kRstRcvd = 26;
inline constexpr int kRcvdNr = 30, kBand = 35, kLoc = 40, kMode = 47, kPoints = 51, kBonus = 57;
}  // namespace lognrcol

// The frame's column header for this line, "═" as code 205, from screen column 2 to 60.
const std::string& NumberedLogColumnHeader();
// Draws it over the top of the log frame (screen row 9).
void DrawNumberedLogColumnHeader(Context& ctx);
// Draws slot `slot` with its received number (up to four digits, or none) on
// window line `line`, in the log window's text attribute. Nothing scrolls, not
// even on the last line, although the bonus reaches the last column.
void DrawContactLineWithNumber(Context& ctx, int slot, int line, std::string_view rcvdNumber);

}  // namespace teskalo
