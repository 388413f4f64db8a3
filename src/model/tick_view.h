#pragma once
// What the tick thread may touch, and nothing more. The keyer step, the clock
// tick and the macros take this view instead of the Context, so a tick that
// reached for the terminal, the keyboard, a file or a rig, rotator or network
// link would not compile: the view has no way to them. Every member refers to
// the state of the one Context; the view is built once where the ticks are
// installed (TickViewOf), and the main loop builds one for the key line
// operations it shares with the tick. Const only means the view itself is not
// changed: what it refers to is, with the ticks held off (TickMutex).

#include "model/keyer_state.h"
#include "platform/keyport/port_registers.h"
#include "platform/keyport/speaker.h"
#include "platform/keyport/voice_player.h"
#include "platform/term/screen_array.h"
#include "platform/ticks/clock.h"
#include "platform/ticks/ptt_wish.h"
#include "platform/ticks/tick_lock.h"
#include "platform/ticks/wake_event.h"

namespace teskalo {

struct StationParams;
struct PortState;
struct Logbook;

struct TickView {
    KeyerState& Keyer;
    // Read only: the F1 text of the CQ loop, the speeds of "+" and "-", the key port register.
    const StationParams& Station;
    // The entry's CW ABBREV switch, for the report and serial macros.
    const bool& AbbrevOn;
    // Read only: the installed key line driver.
    const PortState& Ports;
    PortRegisters* const& Registers;
    Speaker* const& Tone;
    // The voice messages' sound: play, stop and "still playing" only.
    VoicePlayer* const& Voice;
    // PTT through the rig: the wish alone (lock-free), never the link; none without.
    PttWish* const& CatPtt;
    // The screen array alone, for the clock's cells in the top row; never the console.
    ScreenArray& Screen;
    ProgramClock& Clock;
    // Signalled when the clock changed the top row; none in tests.
    WakeEvent* const& ScreenWritten;
    // Read only: the current contact's call, report and number for the macros.
    const Logbook& Log;
    TickLock& TickMutex;
};

}  // namespace teskalo
