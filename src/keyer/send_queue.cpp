#include "keyer/send_queue.h"

namespace teskalo {

namespace {

// The key line and tone go up with the sequencer reset; the line drivers hook in here.
void ResetSequencer(KeyerState& k) {
    k.ElementIndex = 0;
    k.ElementCounter = 0;
}

void EndTransmission(Context& ctx, std::string_view leftInQueue) {
    KeyerState& k = ctx.Keyer;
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
    ResetSequencer(ctx.Keyer);
    ctx.Keyer.CwSendQueue = text;
}

void AbortSending(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    EndTransmission(ctx, " ");
}

void StopSending(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    EndTransmission(ctx, "");
}

bool QueueIdleOrCqCall(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    const auto& q = ctx.Keyer.CwSendQueue;
    return q.Empty() || q.View().back() == kEndOfLoopMark;
}

}  // namespace teskalo
