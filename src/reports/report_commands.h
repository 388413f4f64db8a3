#pragma once
#include "model/context.h"

namespace teskalo {
// The REPORT, PRINTLOG, ASCII and ADIF commands: each asks what it needs,
// writes its file and tells the operator on the message line.
void ReportCommand(Context& ctx);
void PrintLogCommand(Context& ctx);
void AsciiCommand(Context& ctx);
void AdifCommand(Context& ctx);
}  // namespace teskalo
