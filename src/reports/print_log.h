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

// Asks contest name, TX/RX, antenna, power and the page length; the page
// length is asked again until it is a whole number from 30 to 70.
void PrintDialog(Context& ctx);
// The page length a typed text stands for, or none when it is not a whole
// number from 30 to 70.
std::optional<int> ParseLinesPerPage(const std::string& text);
// LogName + "." + PrintExt of the current band.
std::string PrintLogFileName(const Context& ctx);
std::string PrintLogFileName(const std::string& logName, int band);
// The print file's bytes, dated with the program clock's date.
std::string PrintLogText(Context& ctx);
// Writes the print file (overwriting it), also for an empty log.
void WritePrintLog(Context& ctx);

}  // namespace teskalo
