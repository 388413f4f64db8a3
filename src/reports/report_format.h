#pragma once
// Small text pieces shared by the report, the print log and the two exports.

#include <string>
#include <string_view>
#include <vector>

#include "model/context.h"
#include "model/text_services.h"
#include "model/version.h"

namespace teskalo {

// The version as the files carry it; the last byte is the CP437 sharp s (225).

// The text filled with blanks up to `width` (longer texts stay as they are).
std::string PadRight(std::string text, size_t width);
// The value with one decimal, halves away from zero, right-aligned in `width`.
std::string FixedOneDecimal(double value, int width);
// The band table row of a contact's band label: the first row whose BandName
// begins with it, row 10 when none does.
int BandOfLabel(std::string_view label);
// A serial number as the exchange carries it, as the %3 macro sends the own
// number: leading zeros to three digits ("   7" and "7" give "007", "0123"
// gives "123", "1000" stays); empty for an empty or non-numeric text.
std::string SerialDigits(std::string_view number);
// The contacts of a band log file as it stands on disk, in file order; none
// when the file is missing. A file that is not whole records is a read error.
std::vector<QsoRecord> ReadBandLogRecords(const Context& ctx, int band);
// The log files the exports read: the 50, 144 and 432 MHz files and the shared
// microwave file, in this order.
inline constexpr int kExportBandFiles[] = {1, 2, 3, 4};

}  // namespace teskalo
