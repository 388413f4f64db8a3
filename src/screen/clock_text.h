#pragma once
// The clock's texts: contact date DDMMYY, contact time HHMM and the HH:MM:SS
// time of day, all from the program's clock (UTC plus the offset of the time
// dialogs), exact to the second. Pure functions of the readings so the tick
// can call them without allocating shared storage.

#include <array>
#include <cstdint>
#include <string>

#include "platform/ticks/clock.h"

namespace teskalo {

std::string RtcDateText(const ProgramClock::RtcBytes& rtc);
std::string RtcDateText(ProgramClock& clock);
// HHMM of a second of the day (0..86399).
std::string ContactTimeText(int secondOfDay);
std::string ContactTimeText(ProgramClock& clock);
// HH:MM:SS of a second of the day, written into `out` without allocating (the
// clock tick uses it).
void TimeOfDayText(int secondOfDay, std::array<char, 8>& out);
std::string TimeOfDayText(int secondOfDay);

// The date and time a contact completed now is logged with, from one reading.
struct ContactStamp {
    std::string Date;  // DDMMYY
    std::string Time;  // HHMM
};
ContactStamp StampNow(ProgramClock& clock);

}  // namespace teskalo
