/*
 * Checks how seconds of the day, RTC bytes and the program clock become the short texts for
 * contact date, contact time and time of day. The first two tests pass values straight to the
 * formatting functions. The last sets the harness time and a clock offset, then reads the same
 * texts through the clock.
 */
#include "screen/clock_text.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

// Seconds outside the day are held at its ends: -1 shows as 0 and 86400 as 86399.
TEST(ClockText, SecondsGiveContactTimeAndTimeOfDayExactly) {
    struct Case {
        int second;
        const char* hhmm;
        const char* clock;
    };
    const Case cases[] = {
        {0, "0000", "00:00:00"},
        {59, "0000", "00:00:59"},
        {60, "0001", "00:01:00"},
        {8 * 3600 + 7 * 60 + 3, "0807", "08:07:03"},
        {12 * 3600 + 59, "1200", "12:00:59"},  // the tick arithmetic said 12:01:05
        {23 * 3600 + 59 * 60 + 59, "2359", "23:59:59"},
        {86400, "2359", "23:59:59"},  // a leap second is no hour 24
        {-1, "0000", "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        EXPECT_EQ(ContactTimeText(c.second), c.hhmm);
        EXPECT_EQ(TimeOfDayText(c.second), c.clock);
        std::array<char, 8> out{};
        TimeOfDayText(c.second, out);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.clock);
    }
}

TEST(ClockText, RtcBytesGiveDayMonthYear) {
    // The bytes are day, month, year and century, one character per nibble; the century is left
    // out.
    EXPECT_EQ(RtcDateText(ProgramClock::RtcBytes{0x17, 0x05, 0x24, 0x20}), "170524");
    EXPECT_EQ(RtcDateText(ProgramClock::RtcBytes{0x01, 0x12, 0x99, 0x19}), "011299");
    // Nibbles above 9 never come from a valid date; they show as letters.
    EXPECT_EQ(RtcDateText(ProgramClock::RtcBytes{0x1A, 0xF0, 0x00, 0x20}), "1AF000");
}

TEST(ClockText, ReadsTheProgramClockWithItsOffset) {
    test::Harness h;
    h.Time.Set(2024, 5, 17, 23, 59, 58);
    // The program clock now runs one second ahead of the harness time.
    ASSERT_TRUE(h.Clock.SetTime(23, 59, 59));
    EXPECT_EQ(RtcDateText(h.Clock), "170524");
    EXPECT_EQ(ContactTimeText(h.Clock), "2359");
    const ContactStamp stamp = StampNow(h.Clock);
    EXPECT_EQ(stamp.Date, "170524");
    EXPECT_EQ(stamp.Time, "2359");
    // The harness time is now 23:59:59 on the 17th, so the new date can only come from the time
    // with the offset added.
    h.Time.Micros += 1000000;  // midnight: date and time turn over together
    const ContactStamp next = StampNow(h.Clock);
    EXPECT_EQ(next.Date, "180524");
    EXPECT_EQ(next.Time, "0000");
}

}  // namespace
}  // namespace teskalo
