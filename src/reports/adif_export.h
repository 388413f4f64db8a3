#pragma once
// The ADIF export of all four band log files on disk: LogName.ADI, created
// with a header line or extended at its end, four lines per contact, CR LF,
// ASCII only.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/contact_extras.h"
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
// The four lines of a contact, each ended by CR LF. A contact with a received
// number also carries the numbers sent and received, <stx:..> after the sent
// report and <srx:..> after the received one; without one the lines are those
// of a log that never had numbers. FREQ is the rig's frequency when one was
// logged (`frequencyHz` above 0), else the band's nominal frequency.
std::string AdifRecordLines(const QsoRecord& record, std::string_view rcvdNumber = {},
                            int64_t frequencyHz = 0);
// Hertz as ADIF's MHz: "144.3", "10368.1", "432.200125".
std::string AdifMegahertz(int64_t hz);
// The header line of a new file, dated DDMMYY by the real-time clock.
std::string AdifHeaderLine(Context& ctx);
// Writes or extends the export file; shows nothing. The received numbers
// and the frequencies come from `extras`; the one-argument form writes a log
// without either.
void ExportAdif(Context& ctx, const ContactExtras& extras);
void ExportAdif(Context& ctx);

}  // namespace teskalo
