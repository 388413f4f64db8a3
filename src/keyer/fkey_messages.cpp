#include "keyer/fkey_messages.h"

#include <string>

#include "keyer/cw_abbreviate.h"
#include "keyer/send_queue.h"
#include "model/text_services.h"
#include "platform/keys/key_codes.h"

namespace teskalo {
namespace {

using namespace key;

constexpr int kDupeText = 9;  // F9 also answers a duplicate

const std::string& Message(const Context& ctx, int n) {
    return ctx.Station.FKeyMessages.at(static_cast<size_t>(n - 1));
}

// A message key cuts off a CQ call that is going out and pauses the loop.
// The loop is paused under the same guard as the test, so that no clock tick
// can start a CQ call between the test and the message; the abort takes the
// guard itself, and meanwhile the tick can only shorten the queue from the front.
void InterruptCqCall(Context& ctx) {
    bool cqGoingOut = false;
    {
        TickGuard guard(ctx.TickMutex);
        const auto& q = ctx.Keyer.CwSendQueue;
        cqGoingOut = !q.Empty() && q.View().back() == kEndOfLoopMark;
        if (ctx.Keyer.CqLoopEnabled) ctx.Keyer.CqLoopPaused = true;
    }
    if (cqGoingOut) AbortSending(ctx);
}

// F1 always sends the CQ call at once; a paused loop runs on after its mark.
void SendCqCall(Context& ctx) {
    {
        TickGuard guard(ctx.TickMutex);
        KeyerState& k = ctx.Keyer;
        if (k.CqLoopPaused) {
            k.CqLoopPaused = false;
            k.CqTimer = k.CqDelay - 5;
        }
    }
    AppendToQueue(ctx, Message(ctx, 1) + kEndOfLoopMark);
}

// The exchange: the call and the cut report accelerated, the own locator at
// the normal speed; a duplicate gets its call and the F9 text instead.
void SendExchange(Context& ctx) {
    ctx.Entry.CallSent = true;
    const QsoRecord& qso = ctx.Log.Current();
    const std::string call = qso.Call.Str();
    if (ctx.Entry.DupeFlag) {
        ReplaceQueue(ctx, RemoveChar(call, ' ') + " " + Message(ctx, kDupeText));
        return;
    }
    const std::string report = CwAbbreviate(qso.RstSent.View(), ctx.Entry.AbbrevOn).Str();
    ReplaceQueue(ctx, "+" + call + "  " + report + " -" + ctx.Station.OwnLocator);
}

}  // namespace

void SendFKey(Context& ctx, uint8_t key) {
    InterruptCqCall(ctx);
    if (key == kF1) return SendCqCall(ctx);
    if (key > kF1 && key <= kF10) return AppendToQueue(ctx, Message(ctx, key - kF1 + 1) + " ");
    if (key == kInsert) return SendExchange(ctx);
}

void DupeNotice(Context& ctx) {
    bool sending = false;
    {
        TickGuard guard(ctx.TickMutex);
        sending = !ctx.Keyer.CwSendQueue.Empty();
    }
    if (!sending) return;
    AbortSending(ctx);
    ReplaceQueue(ctx, "  " + Message(ctx, kDupeText));
}

}  // namespace teskalo
