#include "keyer/voice_keyer.h"

#include <cmath>

#include "keyer/key_line.h"
#include "platform/ticks/tick_pacer.h"

namespace teskalo {
namespace {

int PttBit(const VoiceState& v) {
    return v.Line == PttLine::Dtr ? kDtrBit : kRtsBit;
}

// PTT through the rig: how long the tick waits for the rig to confirm PTT on
// before it drops the message (an answer timeout and a reading in progress).
constexpr int kCatConfirmMillis = 1500;

bool ThroughRig(const TickView& tick) {
    return tick.Keyer.Voice.Line == PttLine::Cat;
}

// The rig took PTT on; always true for the key port's lines.
bool PttConfirmed(const TickView& tick) {
    return !ThroughRig(tick) || (tick.CatPtt && tick.CatPtt->Confirmed.load());
}

void EndMessage(KeyerState& k) {
    VoiceState& v = k.Voice;
    v.Phase = VoicePhase::Idle;
    v.Counter = 0;
    v.ConfirmWait = 0;
    if (v.CqCall) k.CqTimer = 0;  // the pause counts from the end of the call
    v.CqCall = false;
}

}  // namespace

uint16_t TicksForMillis(int millis) {
    if (millis <= 0) return 0;
    return static_cast<uint16_t>(std::ceil(millis * 1e6 / kTickNanos - 1e-9));
}

bool VoiceBusy(const KeyerState& k) {
    return k.Voice.Phase != VoicePhase::Idle;
}

void SetPtt(const TickView& tick, bool keyed) {
    if (ThroughRig(tick)) {
        if (tick.CatPtt) tick.CatPtt->Set(keyed);
        return;
    }
    if (InstalledDriver(tick.Ports).Kind != PortKind::Serial) return;
    const uint16_t reg = tick.Station.KeyPortRegister;
    const int bit = PttBit(tick.Keyer.Voice);
    if (keyed)
        SetRegisterBit(*tick.Registers, reg, bit);
    else
        ClearRegisterBit(*tick.Registers, reg, bit);
}

void VoiceTick(const TickView& tick) {
    KeyerState& k = tick.Keyer;
    VoiceState& v = k.Voice;
    switch (v.Phase) {
        case VoicePhase::Idle:
            return;
        case VoicePhase::Keying:
            if (!k.CwSendQueue.Empty()) return;  // CW first; the key line is up after it
            SetPtt(tick, true);
            v.Phase = VoicePhase::Lead;
            v.Counter = 0;
            v.ConfirmWait = 0;
            return;
        case VoicePhase::Lead:
            // Through the rig the lead counts from the rig's confirmation, so
            // the CAT command's time is not taken from it.
            if (!PttConfirmed(tick)) {
                if (v.Counter > 0 || ++v.ConfirmWait >= TicksForMillis(kCatConfirmMillis))
                    ReleaseVoice(tick);  // the rig stopped answering: no sound without PTT
                return;
            }
            if (++v.Counter < v.LeadTicks) return;
            tick.Voice->Play();
            v.Phase = VoicePhase::Playing;
            return;
        case VoicePhase::Playing:
            if (!PttConfirmed(tick)) return ReleaseVoice(tick);
            if (tick.Voice->Playing()) return;
            v.Phase = VoicePhase::Tail;
            v.Counter = 0;
            return;
        case VoicePhase::Tail:
            if (++v.Counter < v.TailTicks) return;
            SetPtt(tick, false);
            EndMessage(k);
            return;
    }
}

void ReleaseVoice(const TickView& tick) {
    KeyerState& k = tick.Keyer;
    if (!VoiceBusy(k)) return;
    tick.Voice->Stop();
    SetPtt(tick, false);
    k.Voice.CqCall = false;
    EndMessage(k);
}

std::string StartVoiceMessage(Context& ctx, std::shared_ptr<const VoiceClip> clip, bool cqCall) {
    {
        TickGuard guard(ctx.TickMutex);
        ReleaseVoice(TickViewOf(ctx));
    }
    // Nothing is asked of the player now: the clip can change under it.
    if (std::string error = ctx.Voice->Load(std::move(clip)); !error.empty()) return error;
    TickGuard guard(ctx.TickMutex);
    ctx.Keyer.Voice.Phase = VoicePhase::Keying;
    ctx.Keyer.Voice.Counter = 0;
    ctx.Keyer.Voice.CqCall = cqCall;
    return {};
}

bool PttLineAvailable(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    if (ctx.Keyer.Voice.Line == PttLine::Cat) return ctx.CatPtt != nullptr;
    return InstalledDriver(ctx.Ports).Kind == PortKind::Serial;
}

}  // namespace teskalo
