#pragma once
// The Cabrillo 3.0 file of a contest entry, all bands in one: LogName.CBR,
// 7-bit ASCII, CR LF. One QSO: line per contact, dupes included (the organiser
// removes them), in time order; the exchange is report, serial number and
// six-character locator, as the IARU-style contests define it. A contact
// without a received number gives 000 there, one without a locator ------, so
// that every line keeps its fields.
//
// Header values the station data and the dialog do not give directly:
// CATEGORY-OPERATOR MULTI-OP when the section names MULTI, CHECKLOG when it
// names CHECK, SINGLE-OP otherwise; CATEGORY-BAND the band's token, ALL for
// more than one band; CATEGORY-MODE the one mode used, MIXED for more;
// CATEGORY-POWER QRP up to 10 W, LOW up to 100 W, HIGH above, none without
// a number; CATEGORY-STATION PORTABLE when there is a portable address, else
// FIXED; CATEGORY-TRANSMITTER ONE; OPERATORS the call signs of the operator
// text (the own call when there is none) and NAME its other words; ADDRESS
// the home address; CLAIMED-SCORE the points and bonus of all bands, dupes not
// counted, as in the EDI files. A tag without a value is left out (the station
// data have no city, postcode, country, e-mail or soapbox of their own).

#include <string>

#include "reports/contest_entry.h"

namespace teskalo {

std::string CabrilloFileName(const std::string& logName);
// The file's bytes; the log has at least one contact.
std::string CabrilloText(const ContestLog& log);
// Writes the file (nothing for a log without contacts); without `replace`
// nothing is written when it exists already.
ExportOutcome WriteCabrillo(const Files& files, const ContestLog& log, bool replace);

}  // namespace teskalo
