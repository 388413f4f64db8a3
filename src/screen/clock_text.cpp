/*
 * Turns clock readings into fixed-width digits for contact dates, contact times and the time of
 * day. Seconds pass through SplitSeconds, which limits them to one day, and PutTwoDigits; dates
 * come as packed-decimal bytes through PutBcd. The overloads taking a clock read it and hand over
 * to the ones taking values.
 */
#include "screen/clock_text.h"

namespace teskalo {

namespace {

constexpr int kLastSecondOfDay = 86399;

struct TimeOfDay {
    int Hour, Minute, Second;
};

// A leap second or a damaged reading never shows hour 24.
TimeOfDay SplitSeconds(int secondOfDay) {
    const int s = secondOfDay < 0                  ? 0
                  : secondOfDay > kLastSecondOfDay ? kLastSecondOfDay
                                                   : secondOfDay;
    // 45296 gives 12, 34 and 56.
    return TimeOfDay{s / 3600, s / 60 % 60, s % 60};
}

// Two digits with a leading zero, as the blank-to-"0" rule of the texts gives.
void PutTwoDigits(int value, char* out) {
    // Holds for 0..99; SplitSeconds supplies at most 59.
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// One packed-decimal nibble; values above 9 (never in a valid date) as letters.
char NibbleChar(int nibble) {
    return static_cast<char>(nibble <= 9 ? '0' + nibble : 'A' + nibble - 10);
}

void PutBcd(uint8_t bcd, std::string& out) {
    // High nibble first: 0x25 becomes "25".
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

std::string ContactTimeText(int secondOfDay) {
    const TimeOfDay t = SplitSeconds(secondOfDay);
    std::string text(4, '0');
    PutTwoDigits(t.Hour, &text[0]);
    PutTwoDigits(t.Minute, &text[2]);
    return text;
}

std::string ContactTimeText(ProgramClock& clock) {
    return ContactTimeText(clock.SecondsSinceMidnight());
}

void TimeOfDayText(int secondOfDay, std::array<char, 8>& out) {
    const TimeOfDay t = SplitSeconds(secondOfDay);
    // The digits at 0, 3 and 6 and the colons at 2 and 5 fill all eight characters, so a caller
    // may pass an uninitialised array.
    PutTwoDigits(t.Hour, &out[0]);
    out[2] = ':';
    PutTwoDigits(t.Minute, &out[3]);
    out[5] = ':';
    PutTwoDigits(t.Second, &out[6]);
}

std::string TimeOfDayText(int secondOfDay) {
    std::array<char, 8> text;
    TimeOfDayText(secondOfDay, text);
    return std::string(text.begin(), text.end());
}

ContactStamp StampNow(ProgramClock& clock) {
    // Two separate readings could fall on either side of midnight and pair the old date with the
    // new time.
    const ProgramClock::Reading now = clock.Read();
    return ContactStamp{RtcDateText(ProgramClock::RtcBytesOf(now.Date)),
                        ContactTimeText(now.Second)};
}

}  // namespace teskalo
