/*
 * Lets the main loop change the send queue while the tick thread consumes it. The tick guard is
 * held throughout each change, so no tick falls between lifting the key, resetting the sequencer
 * and replacing the text. The stops lift the key line through the driver first, then leave the
 * rest to EndTransmission.
 */
#include "keyer/send_queue.h"

#include "keyer/key_line.h"
#include "keyer/voice_keyer.h"

namespace teskalo {

namespace {

// Without this the next character would start at the old one's position: an ElementIndex of 4
// would skip its first two elements.
void ResetSequencer(KeyerState& k) {
    k.ElementIndex = 0;
    k.ElementCounter = 0;
}

// Whatever is on the air ends: the CW and a voice message with its PTT.
void EndTransmission(Context& ctx, std::string_view leftInQueue) {
    KeyerState& k = ctx.Keyer;
    ReleaseVoice(TickViewOf(ctx));
    ctx.Tone->ToneOff();
    ResetSequencer(k);
    k.CqTimer = 0;
    k.CqLoopPaused = true;
    k.CwSendQueue = leftInQueue;
}

}  // namespace

void AppendToQueue(Context& ctx, std::string_view text) {
    TickGuard guard(ctx.TickMutex);
    std::string joined = ctx.Keyer.CwSendQueue.Str();
    joined.append(text);
    ctx.Keyer.CwSendQueue = joined;  // cut at the capacity
}

void ReplaceQueue(Context& ctx, std::string_view text) {
    TickGuard guard(ctx.TickMutex);
    // Replacing the text in mid-element drops the step that would lift the key, so it goes up
    // here.
    KeyUp(TickViewOf(ctx));
    ReleaseVoice(TickViewOf(ctx));
    ctx.Tone->ToneOff();
    ResetSequencer(ctx.Keyer);
    ctx.Keyer.CwSendQueue = text;
}

void AbortSending(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    ReleaseForAbort(TickViewOf(ctx));
    EndTransmission(ctx, " ");
}

void StopSending(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    ReleaseForStop(TickViewOf(ctx));
    EndTransmission(ctx, "");
}

bool StopKeyPressed(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    const KeyerState& k = ctx.Keyer;
    // A running CQ loop counts as sending even in the pause between calls, when queue and voice
    // are both idle.
    if (k.CwSendQueue.Empty() && !VoiceBusy(k) && !(k.CqLoopEnabled && !k.CqLoopPaused))
        return false;
    ReleaseForAbort(TickViewOf(ctx));
    EndTransmission(ctx, " ");
    return true;
}

bool QueueIdleOrCqCall(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    const auto& q = ctx.Keyer.CwSendQueue;
    if (VoiceBusy(ctx.Keyer) && q.Empty()) return ctx.Keyer.Voice.CqCall;
    return q.Empty() || q.View().back() == kEndOfLoopMark;
}

}  // namespace teskalo
