#pragma once
// The paper contest log of the current band: a cover sheet with the station
// data, totals and the declaration, then one line per contact in pages of
// LinesPerPage contacts, each page begun by a form feed and its number.

#include <optional>
#include <string>

#include "model/context.h"

namespace teskalo {

inline constexpr int kMinLinesPerPage = 30;
inline constexpr int kMaxLinesPerPage = 70;

// Asks contest name, TX/RX, antenna and power (offered as last given) and the
// page length, which is asked again until it is a whole number from 30 to 70.
// Enter on an accepted page length keeps the values in ctx.Settings.Details
// and returns true; Esc in any field returns false and keeps nothing.
bool PrintDialog(Context& ctx);
// The page length a typed text stands for, or none when it is not a whole
// number from 30 to 70.
std::optional<int> ParseLinesPerPage(const std::string& text);
// LogName + "." + PrintExt of the current band.
std::string PrintLogFileName(const Context& ctx);
std::string PrintLogFileName(const std::string& logName, int band);
// The print file's bytes, dated with the program clock's date.
std::string PrintLogText(Context& ctx);
// Writes the print file (replacing it), also for an empty log.
void WritePrintLog(Context& ctx);

}  // namespace teskalo
