#pragma once
// The ADIF export of all four band log files on disk: LogName.ADI, created
// with a header line or extended at its end, four lines per contact, CR LF.

#include <string>

#include "model/context.h"

namespace teskalo {

// DDMMYY as CCYYMMDD: years above 90 are 19xx, the others 20xx.
std::string AdifDate(const std::string& ddmmyy);
// One ADIF field and the space after it: "<name:length>value ".
std::string AdifField(const std::string& name, const std::string& value);
// The four lines of a contact, each ended by CR LF.
std::string AdifRecordLines(const QsoRecord& record);
// The header line of a new file, dated DDMMYY by the real-time clock.
std::string AdifHeaderLine(Context& ctx);
// Writes or extends the export file; shows nothing.
void ExportAdif(Context& ctx);

}  // namespace teskalo
