#pragma once
// The fixed-column text export of all four band log files on disk:
// LogName.LXT, one 88-character line per contact, CR LF.

#include <string>

#include "model/context.h"

namespace teskalo {

inline constexpr size_t kAsciiLineLength = 88;

// One contact's line (without its line end).
std::string AsciiLine(const QsoRecord& record);
// Asks before it overwrites an existing file; "Y" or "y" overwrites, any other
// key leaves the file untouched, discards the keys typed meanwhile and shows
// nothing. Otherwise writes the file and shows its completion message.
void ExportAscii(Context& ctx);

}  // namespace teskalo
