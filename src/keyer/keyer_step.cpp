#include "keyer/keyer_step.h"

#include "keyer/cw_timing.h"
#include "keyer/expand_macro.h"
#include "keyer/key_line.h"
#include "keyer/morse_table.h"
#include "keyer/voice_keyer.h"
#include "platform/ticks/tick_rate.h"

namespace teskalo {
namespace {

void FinishCharacter(KeyerState& k) {
    ReplaceQueueFront(k, 1, {});
    k.ElementIndex = 0;
    k.ElementCounter = 0;
}

// The key is down on every step of the element; its last step lifts it.
void ElementStep(const TickView& tick, uint16_t length) {
    KeyerState& k = tick.Keyer;
    KeyDown(tick);
    if (k.SidetoneOn) tick.Tone->ToneOn(k.SidetoneHz);
    if (k.ElementCounter < length) {
        ++k.ElementCounter;
        return;
    }
    k.ElementCounter = 0;
    ++k.ElementIndex;
    KeyUp(tick);
    tick.Tone->ToneOff();
}

void GapStep(KeyerState& k, uint16_t length) {
    if (k.ElementCounter < length) {
        ++k.ElementCounter;
        return;
    }
    k.ElementCounter = 0;
    ++k.ElementIndex;
}

// Even indices are the elements, odd ones the gaps after them.
void CharacterPlanStep(const TickView& tick, std::string_view elements) {
    KeyerState& k = tick.Keyer;
    size_t n = elements.size();
    size_t index = k.ElementIndex;
    if (index >= 2 * n) return FinishCharacter(k);
    if (index % 2 == 0) {
        char e = elements[index / 2];
        return ElementStep(tick, e == '.' ? k.Timing.DotTicks : k.Timing.DashTicks);
    }
    GapStep(k, index == 2 * n - 1 ? k.Timing.LetterGapTicks : k.Timing.ElementGapTicks);
}

char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// What the tick runs takes the view alone: an overload for the whole Context
// would let a tick reach the terminal, the files and the links again.
// clang-format off
template <typename T>
constexpr bool kTakenByATick = requires(T& t) { KeyerTick(t); } ||
                               requires(T& t) { KeyerStep(t); } ||
                               requires(T& t) { ClockTick(t); } ||
                               requires(T& t) { ExpandMacro(t); } ||
                               requires(T& t) { ClockTicksToEvent(t, int64_t{0}, 0.0); };
// clang-format on
static_assert(!kTakenByATick<Context>);

}  // namespace

void KeyerStep(const TickView& tick) {
    KeyerState& k = tick.Keyer;
    if (k.CwSendQueue.Empty()) return;
    // A voice message on the air: the CW waits for it, the key line stays up.
    if (VoiceBusy(k) && k.Voice.Phase != VoicePhase::Keying) return;
    if (k.Voice.CwOff) {
        k.CwSendQueue = std::string_view{};
        return;
    }
    char c = UpperCase(k.CwSendQueue.Chars[0]);
    std::string_view elements = MorseElements(c);
    if (!elements.empty()) return CharacterPlanStep(tick, elements);
    switch (c) {
        case ' ':
            if (k.ElementIndex == 0) return GapStep(k, k.Timing.ElementGapTicks);
            return FinishCharacter(k);
        case '+':
            RecomputeTimingInTick(k, tick.Station.CwSpeed + tick.Station.CwAcceleration);
            return FinishCharacter(k);
        case '-':
            RecomputeTimingInTick(k, tick.Station.CwSpeed);
            return FinishCharacter(k);
        case '%':
            return ExpandMacro(tick);
        case kEndOfLoopMark:
            k.CqTimer = 0;
            return FinishCharacter(k);
        default:
            return FinishCharacter(k);  // not sent: one step, no gap
    }
}

void KeyerTick(const TickView& tick) {
    KeyerState& k = tick.Keyer;
    VoiceTick(tick);
    ++k.TickDivider;
    if (k.TickDivider < kKeyerTicksPerClockTick) return KeyerStep(tick);
    k.TickDivider = 0;
    ClockTick(tick);
}

}  // namespace teskalo
