#pragma once
// The voice keyer's transmitter side: PTT keyed before a recorded message,
// the sound played, PTT released after it. The tick times both: PTT goes up
// on a tick, the sound starts LeadTicks ticks later, and PTT comes down
// TailTicks ticks after the player has played the last sample, so the lead
// and the tail are exact in ticks whatever the load. The CW key line never
// moves while a message is out (the sequencer waits), and PTT never moves
// while CW is keyed (a message waits for the queue to be empty).

#include <memory>

#include "model/context.h"
#include "platform/keyport/voice_clip.h"

namespace teskalo {

// The ticks that last at least `millis`.
uint16_t TicksForMillis(int millis);
// True while a message is asked for or going out.
bool VoiceBusy(const KeyerState& k);

// From the tick, on every tick: the message's PTT and sound.
void VoiceTick(const TickView& tick);
// With the ticks held off: the sound stopped and PTT down at once.
void ReleaseVoice(const TickView& tick);
// PTT up or down on the key port's line, nothing without a serial key port;
// through the rig, the wish for the rig link's thread.
void SetPtt(const TickView& tick, bool keyed);

// Main loop: sends `clip` as the next message, cutting off one going out.
// `cqCall`: the CQ loop's F1, whose end starts the loop's pause. Returns why
// the sound device cannot play it (nothing is keyed then), or empty.
std::string StartVoiceMessage(Context& ctx, std::shared_ptr<const VoiceClip> clip, bool cqCall);
// True when the key port can carry PTT (a serial port is selected), or with
// PTT through the rig, when a rig link is there (answering or not).
bool PttLineAvailable(Context& ctx);

}  // namespace teskalo
