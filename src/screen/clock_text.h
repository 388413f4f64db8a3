#pragma once
// The clock's texts: contact date DDMMYY, contact time HHMM and the HH:MM:SS
// time of day. Pure functions of the clock readings so the tick can call them
// without allocating shared storage.

#include <array>
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace teskalo {

std::string RtcDateText(const ProgramClock::RtcBytes& rtc);
std::string RtcDateText(ProgramClock& clock);
std::string TickTimeText(uint32_t ticks);
std::string TickTimeText(ProgramClock& clock);
// Writes eight characters into `out` without allocating (the clock tick uses it).
void ClockText(uint32_t ticks, std::array<char, 8>& out);
std::string ClockText(uint32_t ticks);

}  // namespace teskalo
