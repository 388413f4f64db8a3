#include "screen/clock_text.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

TEST(ClockText, TicksGiveContactTimeAndTimeOfDay) {
    struct Case {
        uint32_t ticks;
        const char* hhmm;
        const char* clock;
    };
    const Case cases[] = {
        {0, "0000", "00:00:00"},
        {65535, "0100", "01:00:00"},
        {1092, "0001", "00:01:00"},
        {1091, "0000", "00:00:59"},  // 59.9 seconds are truncated
        {8 * 65535 + 7 * 1092 + 55, "0807", "08:07:03"},
        {23 * 65535 + 59 * 1092 + 1091, "2359", "23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(TickTimeText(c.ticks), c.hhmm);
        EXPECT_EQ(ClockText(c.ticks), c.clock);
        std::array<char, 8> out{};
        ClockText(c.ticks, out);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.clock);
    }
}

// 65535 ticks an hour and 1092 a minute leave a minute 60 at the end of each
// hour and an hour 24 at the end of the day: the texts hold the last second.
TEST(ClockText, NeverShowsMinuteSixtyOrHourTwentyFour) {
    struct Case {
        uint32_t ticks;
        const char* hhmm;
        const char* clock;
    };
    const Case cases[] = {
        {65520, "0059", "00:59:59"},
        {65534, "0059", "00:59:59"},
        {7 * 65535 + 65527, "0759", "07:59:59"},
        {23 * 65535 + 65534, "2359", "23:59:59"},
        {24 * 65535, "2359", "23:59:59"},
        {1573042, "2359", "23:59:59"},  // the day's last tick at the real rate
        {0xFFFFFFFFu, "2359", "23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(TickTimeText(c.ticks), c.hhmm);
        EXPECT_EQ(ClockText(c.ticks), c.clock);
    }
}

TEST(ClockText, RtcBytesGiveDayMonthYear) {
    EXPECT_EQ(RtcDateText(ProgramClock::RtcBytes{0x17, 0x05, 0x24, 0x20}), "170524");
    EXPECT_EQ(RtcDateText(ProgramClock::RtcBytes{0x01, 0x12, 0x99, 0x19}), "011299");
    // Nibbles above 9 never come from a valid date; they show as letters.
    EXPECT_EQ(RtcDateText(ProgramClock::RtcBytes{0x1A, 0xF0, 0x00, 0x20}), "1AF000");
}

TEST(ClockText, ReadsTheProgramClock) {
    test::Harness h;
    h.Time.Set(2024, 5, 17, 1, 0, 1);  // 3601 s = 65561 ticks: one hour and 0 minutes
    EXPECT_EQ(RtcDateText(h.Clock), "170524");
    EXPECT_EQ(TickTimeText(h.Clock), "0100");
}

}  // namespace
}  // namespace teskalo
