#pragma once
// The keyer's state shared between the main loop and the tick thread. Every
// main-loop change runs under the tick guard ("ticks held off"): the tick holds
// the same mutex for the whole of each step.

#include <cstdint>
#include <mutex>

#include "model/pstring.h"
#include "platform/ticks/tick_lock.h"

namespace teskalo {

inline constexpr size_t kQueueCapacity = 255;
inline constexpr char kEndOfLoopMark = static_cast<char>(255);

struct CwTiming {
    uint16_t DotTicks = 9;
    uint16_t DashTicks = 28;
    uint16_t ElementGapTicks = 6;
    uint16_t LetterGapTicks = 28;
};

struct KeyerState {
    PString<kQueueCapacity> CwSendQueue;
    uint8_t ElementIndex = 0;
    uint16_t ElementCounter = 0;
    CwTiming Timing;
    uint16_t DashNumerator = 900;
    double GapFactor = 1.0;

    uint16_t TickDivider = 0;
    uint8_t ClockDisplayDivider = 0;

    bool CqLoopEnabled = false;
    bool CqLoopPaused = false;
    int32_t CqTimer = 0;
    int32_t CqDelay = 0;

    bool ActiveTimeCounting = true;
    uint32_t ActiveWorkedTime = 0;  // clock ticks, kept in the parameter file

    bool SidetoneOn = true;
    uint16_t SidetoneHz = 500;
};

// The "ticks held off" guard.
using TickGuard = std::lock_guard<TickLock>;

}  // namespace teskalo
