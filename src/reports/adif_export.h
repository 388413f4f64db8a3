#pragma once
// The ADIF export of all four band log files on disk: LogName.ADI, created
// with a header line or extended at its end, four lines per contact, CR LF,
// ASCII only.

#include <string>

#include "model/context.h"

namespace teskalo {

// DDMMYY as CCYYMMDD: years above 90 are 19xx, the others 20xx.
std::string AdifDate(const std::string& ddmmyy);
// An ADIF file holds ASCII only: the printable ASCII characters of a CP437
// text, the sharp s of the version as "ss", every other character left out
// (the locator mark of a contact without locator among them).
std::string AdifText(const std::string& text);
// One ADIF field and the space after it: "<name:length>value ", the value made
// ASCII; a field left without a value is left out (an empty text).
std::string AdifField(const std::string& name, const std::string& value);
// The four lines of a contact, each ended by CR LF.
std::string AdifRecordLines(const QsoRecord& record);
// The header line of a new file, dated DDMMYY by the real-time clock.
std::string AdifHeaderLine(Context& ctx);
// Writes or extends the export file; shows nothing.
void ExportAdif(Context& ctx);

}  // namespace teskalo
