#include <algorithm>
#include <array>
#include <cmath>

#include "keyer/keyer_step.h"
#include "keyer/voice_keyer.h"
#include "platform/ticks/tick_rate.h"
#include "screen/clock_text.h"

namespace teskalo {
namespace {

constexpr int kClockColumn = 70;  // zero-based: screen columns 71..78
constexpr int kClockRow = 0;
// How far ahead an idle keyer looks for something to show: past the longest
// stretch the clock's text holds still (the last seconds of the day).
constexpr uint32_t kClockTickHorizon = 18 * 15;

// The F1 message and the end-of-loop mark, written in place.
void StartCqRepetition(const TickView& tick) {
    KeyerState& k = tick.Keyer;
    if (k.Voice.CqLoopSpoken) {
        // The F1 recording, loaded when the loop was started; PTT on the next tick.
        k.Voice.Phase = VoicePhase::Keying;
        k.Voice.Counter = 0;
        k.Voice.CqCall = true;
        k.CqLoopPaused = false;
        return;
    }
    k.ElementCounter = 0;
    k.ElementIndex = 0;
    k.CwSendQueue = tick.Station.FKeyMessages[0];
    if (k.CwSendQueue.Length < kQueueCapacity)
        k.CwSendQueue.Chars[k.CwSendQueue.Length++] = kEndOfLoopMark;
    k.CqLoopPaused = false;
}

bool ClockShows(const ScreenArray& screen, const std::array<char, 8>& text) {
    for (int i = 0; i < 8; ++i)
        if (screen.Get(kClockColumn + i, kClockRow).Char !=
            static_cast<uint8_t>(text[static_cast<size_t>(i)]))
            return false;
    return true;
}

// Only the characters that changed are written, so that a terminal waiting
// for keys hears of the clock once a second, when its text changes.
void ShowClock(const TickView& tick) {
    std::array<char, 8> text{};
    TimeOfDayText(tick.Clock.SecondsSinceMidnight(), text);
    ScreenArray& screen = tick.Screen;
    if (ClockShows(screen, text)) return;
    for (int i = 0; i < 8; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
        if (screen.Get(kClockColumn + i, kClockRow).Char != c)
            screen.SetChar(kClockColumn + i, kClockRow, c);
    }
    if (tick.ScreenWritten) tick.ScreenWritten->Signal();
}

// The coming clock tick (1 = the next) that starts a CQ call on an empty
// queue, or 0 for none: CqTimer grows by one a tick while the loop runs.
uint32_t ClockTicksToCqCall(const KeyerState& k) {
    if (k.CqLoopPaused) return 0;
    const int64_t timer = k.CqTimer, delay = k.CqDelay;
    if (!k.CqLoopEnabled) return timer > delay ? 1 : 0;
    return static_cast<uint32_t>(std::clamp<int64_t>(delay - timer + 1, 1, kClockTickHorizon));
}

}  // namespace

void ClockTick(const TickView& tick) {
    KeyerState& k = tick.Keyer;
    ++k.ClockDisplayDivider;
    if (k.CqLoopEnabled && !k.CqLoopPaused) ++k.CqTimer;
    if (k.ActiveTimeCounting) ++k.ActiveWorkedTime;
    if (k.CqTimer > k.CqDelay && k.CwSendQueue.Empty() && !VoiceBusy(k) && !k.CqLoopPaused)
        StartCqRepetition(tick);
    if (k.ClockDisplayDivider >= kClockTicksPerDisplay) {
        ShowClock(tick);
        k.ClockDisplayDivider = 0;
    }
}

uint32_t ClockTicksToEvent(const TickView& tick, int64_t nanosToNext, double nanosBetween) {
    const KeyerState& k = tick.Keyer;
    const uint32_t cq = ClockTicksToCqCall(k);
    const uint32_t last = cq != 0 ? cq : kClockTickHorizon;
    const int64_t nowMicros = tick.Clock.NowMicros();
    std::array<char, 8> text{};
    for (uint32_t m = kClockTicksPerDisplay - k.ClockDisplayDivider; m < last;
         m += kClockTicksPerDisplay) {
        const double nanos = static_cast<double>(nanosToNext) + (m - 1) * nanosBetween;
        TimeOfDayText(SecondsSinceMidnightAt(nowMicros + std::llround(nanos / 1000.0)), text);
        if (!ClockShows(tick.Screen, text)) return m;
    }
    return last;
}

}  // namespace teskalo
