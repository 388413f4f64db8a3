#include <array>

#include "keyer/keyer_step.h"
#include "platform/tick_rate.h"
#include "screen/clock_text.h"

namespace teskalo {
namespace {

constexpr int kClockColumn = 70;  // zero-based: screen columns 71..78
constexpr int kClockRow = 0;

// The F1 message and the end-of-loop mark, written in place.
void StartCqRepetition(Context& ctx) {
    KeyerState& k = ctx.Keyer;
    k.ElementCounter = 0;
    k.ElementIndex = 0;
    k.CwSendQueue = ctx.Station.FKeyMessages[0];
    if (k.CwSendQueue.Length < kQueueCapacity)
        k.CwSendQueue.Chars[k.CwSendQueue.Length++] = kEndOfLoopMark;
    k.CqLoopPaused = false;
}

void ShowClock(Context& ctx) {
    std::array<char, 8> text{};
    TimeOfDayText(ctx.Clock.SecondsSinceMidnight(), text);
    ScreenArray& screen = ctx.Con.Screen();
    for (int i = 0; i < 8; ++i)
        screen.SetChar(kClockColumn + i, kClockRow,
                       static_cast<uint8_t>(text[static_cast<size_t>(i)]));
}

}  // namespace

void ClockTick(Context& ctx) {
    KeyerState& k = ctx.Keyer;
    ++k.ClockDisplayDivider;
    if (k.CqLoopEnabled && !k.CqLoopPaused) ++k.CqTimer;
    if (k.ActiveTimeCounting) ++k.ActiveWorkedTime;
    if (k.CqTimer > k.CqDelay && k.CwSendQueue.Empty() && !k.CqLoopPaused) StartCqRepetition(ctx);
    if (k.ClockDisplayDivider >= kClockTicksPerDisplay) {
        ShowClock(ctx);
        k.ClockDisplayDivider = 0;
    }
}

}  // namespace teskalo
