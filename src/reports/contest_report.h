#pragma once
// The contest report of the band group in use: station data, totals per mode,
// squares worked with their contact counts, the sixteen direction counts and
// the ten longest contacts, written to LogName.R1 ... LogName.R4.

#include <cstdint>
#include <string>

#include "model/context.h"
#include "scoring/directions_worked.h"

namespace teskalo {

// Asks the contest name, TX/RX and antenna (each at most 35 characters, offered
// as last given) in a popup titled with the band. Enter on the antenna keeps
// them in ctx.Settings.Details and returns true; Esc returns false and keeps
// nothing.
bool ReportDialog(Context& ctx);
// "1", "2", "3" for 50, 144 and 432 MHz, "4" for every microwave band.
char ReportDigit(int band);
std::string ReportFileName(const Context& ctx);
std::string ReportFileName(const std::string& logName, int band);
// The longest distance worked on the loaded log: the great-circle distance
// from the own position to every logged contact that has a valid locator, in
// whole kilometres; 0 when there is none.
uint16_t OdxKm(const Context& ctx);
// The report's bytes, CP437 lines ended by CR LF. Recounts SquareQsoCount.
std::string ContestReportText(Context& ctx, const DirectionCounts& directions);
// Writes the report file (replacing it); the log must hold a contact.
void WriteContestReport(Context& ctx);

}  // namespace teskalo
