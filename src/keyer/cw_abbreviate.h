#pragma once
// Cut numbers: the report and the serial number as they go out in Morse.
// Both run inside the keyer tick, so they return fixed-size texts and never
// allocate.

#include <string_view>

#include "model/context.h"
#include "model/pstring.h"

namespace teskalo {

// The first six characters of `text`; with `abbrevOn` every "9" becomes "N"
// and every "0" becomes "T" (599 -> 5NN, 1090 -> 1TNT).
PString<6> CwAbbreviate(std::string_view text, bool abbrevOn);

// The current contact's serial number as the exchange sends it: three digits
// with leading zeros ("007"), in full from 1000 on. Empty when the current
// slot has no number.
PString<4> SerialNumberText(const Logbook& log);

}  // namespace teskalo
