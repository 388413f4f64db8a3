#include "reports/report_commands.h"

namespace teskalo {
// Arrive with the reports.
void ReportCommand(Context&) {}
void PrintLogCommand(Context&) {}
void AsciiCommand(Context&) {}
void AdifCommand(Context&) {}
}  // namespace teskalo
