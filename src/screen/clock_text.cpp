#include "screen/clock_text.h"

#include "platform/tick_rate.h"

namespace teskalo {

namespace {

constexpr uint32_t kTicksPerHour = 65535;
constexpr uint32_t kTicksPerMinute = 1092;

struct TimeOfDay {
    int Hour, Minute, Second;
};

// The tick arithmetic calls 65535 ticks an hour and 1092 a minute, so the last
// remainders of an hour reach minute 60 and the last seconds of the day hour
// 24. A display must never show those: it holds the last real second instead
// (HH:59:59, 23:59:59), so the shown time never runs backwards either.
TimeOfDay SplitTicks(uint32_t ticks) {
    const uint32_t hours = ticks / kTicksPerHour;
    if (hours > 23) return TimeOfDay{23, 59, 59};
    const uint32_t rest = ticks % kTicksPerHour;
    const uint32_t minutes = rest / kTicksPerMinute;
    if (minutes > 59) return TimeOfDay{static_cast<int>(hours), 59, 59};
    const double s = static_cast<double>(rest % kTicksPerMinute);
    return TimeOfDay{static_cast<int>(hours), static_cast<int>(minutes),
                     static_cast<int>(s / kTicksPerSecondText)};
}

// Two digits with a leading zero, as the blank-to-"0" rule of the texts gives.
void PutTwoDigits(int value, char* out) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// One packed-decimal nibble; values above 9 (never in a valid date) as letters.
char NibbleChar(int nibble) {
    return static_cast<char>(nibble <= 9 ? '0' + nibble : 'A' + nibble - 10);
}

void PutBcd(uint8_t bcd, std::string& out) {
    out.push_back(NibbleChar(bcd >> 4));
    out.push_back(NibbleChar(bcd & 0x0F));
}

}  // namespace

std::string RtcDateText(const ProgramClock::RtcBytes& rtc) {
    std::string text;
    PutBcd(rtc.Day, text);
    PutBcd(rtc.Month, text);
    PutBcd(rtc.Year, text);
    return text;
}

std::string RtcDateText(ProgramClock& clock) {
    return RtcDateText(clock.RtcDate());
}

std::string TickTimeText(uint32_t ticks) {
    const TimeOfDay t = SplitTicks(ticks);
    std::string text(4, '0');
    PutTwoDigits(t.Hour, &text[0]);
    PutTwoDigits(t.Minute, &text[2]);
    return text;
}

std::string TickTimeText(ProgramClock& clock) {
    return TickTimeText(clock.TicksSinceMidnight());
}

void ClockText(uint32_t ticks, std::array<char, 8>& out) {
    const TimeOfDay t = SplitTicks(ticks);
    PutTwoDigits(t.Hour, &out[0]);
    out[2] = ':';
    PutTwoDigits(t.Minute, &out[3]);
    out[5] = ':';
    PutTwoDigits(t.Second, &out[6]);
}

std::string ClockText(uint32_t ticks) {
    std::array<char, 8> text;
    ClockText(ticks, text);
    return std::string(text.begin(), text.end());
}

}  // namespace teskalo
