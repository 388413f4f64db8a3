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

// The line that keys the transmitter for a voice message: RTS or DTR of the
// serial key port (DTR is then the CW key line too, so CW and voice take turns
// by mode), or none (no serial key port: the message is not sent); or Cat,
// the rig's PTT command, sent by the rig link's thread (see PttWish).
enum class PttLine : uint8_t { Rts, Dtr, Cat };

// Where a voice message stands. Keying: asked for by the main loop, PTT goes
// up on the next tick; Lead: PTT up, the sound not yet started; Playing: the
// player sends the sound; Tail: the sound is out, PTT still up.
enum class VoicePhase : uint8_t { Idle, Keying, Lead, Playing, Tail };

struct VoiceState {
    // The voice keyer is on (a VOICE folder beside the log): F1..F10 speak in SSB, AM and FM.
    bool Enabled = false;
    PttLine Line = PttLine::Rts;
    // Ticks (1193182/5957 Hz, 4.99 ms each) from PTT up to the first sample,
    // and from the last sample to PTT down: 50 ms and 20 ms, rounded up.
    uint16_t LeadTicks = 11;
    uint16_t TailTicks = 5;
    VoicePhase Phase = VoicePhase::Idle;
    uint16_t Counter = 0;
    // PTT through the rig: ticks in Lead waiting for the rig to confirm PTT on.
    uint16_t ConfirmWait = 0;
    // The message going out is the CQ loop's: its end starts the pause.
    bool CqCall = false;
    // The CQ loop's repetitions are spoken (the loaded clip is F1's).
    bool CqLoopSpoken = false;
    // PTT on DTR in a phone mode: DTR is the transmitter's PTT, so no CW is keyed.
    bool CwOff = false;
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

    VoiceState Voice;
};

// The "ticks held off" guard.
using TickGuard = std::lock_guard<TickLock>;

}  // namespace teskalo
