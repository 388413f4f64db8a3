#pragma once
// The voice keyer as the operator drives it: in SSB, AM and FM the message
// keys F1..F10 (and the CQ loop's F1) speak the recordings VOICE/F1.WAV ..
// VOICE/F10.WAV beside the log instead of sending CW; REC1..REC10 record them.
// The voice keyer is on when the folder VOICE is there at start-up.

#include <cstdint>
#include <optional>
#include <string>

#include "model/context.h"

namespace teskalo {

// The voice keyer's settings from the environment: TESKALO_PTT (RTS, DTR, or
// CAT with a TESKALO_RIG),
// TESKALO_PTT_LEAD and TESKALO_PTT_TAIL (milliseconds, 0..1000), and
// TESKALO_VOICE_DEVICE (the ALSA device, default: the sidetone's "default").
struct VoiceSettings {
    PttLine Line = PttLine::Rts;
    int LeadMs = 50;
    int TailMs = 20;
    std::string Device = "default";
};
// The settings, or the reason a value is refused (for the start-up message).
struct VoiceSettingsResult {
    VoiceSettings Settings;
    std::string Error;
};
using GetEnv = const char* (*)(const char*);
VoiceSettingsResult ReadVoiceSettings(GetEnv env);
// At start-up: the settings into the keyer, and the voice keyer on when the
// folder VOICE is there.
void SetUpVoiceKeyer(Context& ctx, const VoiceSettings& settings);

// The recording of message key n (1..10): "VOICE/F1.WAV".
std::string VoiceFileName(int n);
// True when the voice keyer is on and the entry row's mode is SSB, AM or FM.
bool VoiceModeSelected(const Context& ctx);
// After a mode change: the header's speed field (VOICE in a phone mode) and,
// with PTT on DTR, CW off in the phone modes.
void NoteVoiceMode(Context& ctx);
// F1..F10 (scan codes 3Bh..44h): the recording in a phone mode with the voice
// keyer on, the CW message otherwise.
void SendMessageKey(Context& ctx, uint8_t scan);
// The CQCQ command: the CW loop, or in a phone mode the spoken one (refused
// with a message when F1 has no recording).
void CqCqCommand(Context& ctx, const std::string& seconds);
// REC1..REC10: `argument` is the key's number; false when it is none, so the
// text is taken as a call.
bool RecordCommand(Context& ctx, const std::string& argument);

}  // namespace teskalo
