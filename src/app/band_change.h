#pragma once
// Band and mode changes as the operator sees them: the log's change, then the
// statistics panel, the log window and the capacity message that follow it.

#include "model/context.h"

namespace teskalo {

// Alt-1 ... Alt-0 and the rig: another band, its log shown when the file changed.
void ChooseBand(Context& ctx, int band);
// Alt-F1 / Alt-F2 (direction -1 / +1).
void StepMode(Context& ctx, int direction);
// The mode by name (1..4 as in the ModeTable).
void ChooseMode(Context& ctx, int mode);
// Tells the operator on the bottom line when the log is full or the file holds more.
void ReportLogCapacity(Context& ctx);

}  // namespace teskalo
