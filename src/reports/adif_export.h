#pragma once
// The ADIF export of all four band log files on disk: LogName.ADI, created
// with a header or extended at its end, four lines per contact, CR LF, ASCII
// only. The header is a line of text and a line of fields that strict readers
// need to take the file as ADIF 3: ADIF_VER 3.1.4, PROGRAMID, PROGRAMVERSION
// and CREATED_TIMESTAMP.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/contact_extras.h"
#include "model/context.h"

namespace teskalo {

// DDMMYY as CCYYMMDD: years above 90 are 19xx, the others 20xx.
std::string AdifDate(const std::string& ddmmyy);
// An ADIF file holds ASCII only: the CP437 text spelled out as in the entry
// files (the sharp s of the version as "ss"), every other character left out
// (the locator mark of a contact without locator among them).
std::string AdifText(const std::string& text);
// The ADIF band ("2m", "23cm") of a band label; a label no band has counts as
// the last band, as for the frequency.
std::string AdifBand(std::string_view bandLabel);
// One ADIF field and the space after it: "<name:length>value ", the value made
// ASCII; a field left without a value is left out (an empty text).
std::string AdifField(const std::string& name, const std::string& value);
// The four lines of a contact, each ended by CR LF. The number sent, the
// contact's own, follows the sent report as <stx:..>; the one received, when
// one was logged, the received report as <srx:..>. FREQ is the rig's
// frequency when one was logged (`frequencyHz` above 0), else the band's
// nominal frequency, and BAND follows it.
std::string AdifRecordLines(const QsoRecord& record, std::string_view rcvdNumber = {},
                            int64_t frequencyHz = 0);
// Hertz as ADIF's MHz: "144.3", "10368.1", "432.200125".
std::string AdifMegahertz(int64_t hz);
// The header of a new file: its text dated DDMMYY and the timestamp, both by
// the program's clock.
std::string AdifHeaderLine(Context& ctx);
// Writes or extends the export file; shows nothing. The received numbers
// and the frequencies come from `extras`; the one-argument form writes a log
// without either.
void ExportAdif(Context& ctx, const ContactExtras& extras);
void ExportAdif(Context& ctx);

}  // namespace teskalo
