#pragma once
// A band log can hold more contacts than the screen shows (the log's capacity).
// The exports that read the band files take every contact; the report and the
// print log take what the screen shows. Either way the operator is told when
// the two differ, so that he knows what he sends.

#include "model/context.h"

namespace teskalo {

// After an export of the whole file: says how many contacts of the current
// band's file went out beside the ones shown. Nothing when the screen shows all.
void TellWholeFileExported(Context& ctx);
// After the report or the print log: says that only the contacts shown are in it.
void TellOnlyScreenReported(Context& ctx);

}  // namespace teskalo
