#pragma once
// The log's parameter file NAME.PAR: 21 CR LF lines of station data and the
// settings kept from one run to the next.

#include <string>
#include <vector>

#include "model/context.h"

namespace teskalo {

// The 21 lines for the current values.
std::vector<std::string> ParameterFileLines(const Context& ctx);
// Reads ParFileName into the station data, then derives OwnPosition. A number
// line without a number is a run-time error. Returns false when the own
// locator is damaged: OwnPosition stays at 0, 0, and the caller tells the
// operator that every distance is measured from there.
bool ReadParameterFile(Context& ctx);
// Rewrites ParFileName from the current values.
void WriteParameterFile(Context& ctx);
// The default CW messages for the own call and locator.
void SetDefaultMessages(StationParams& station);

}  // namespace teskalo
