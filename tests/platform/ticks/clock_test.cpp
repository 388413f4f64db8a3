/*
 * Checks a program clock that reads a fake time source and adds an offset of its own. The tests
 * place the source at a known instant, shift the program's time or date, then move source.Micros
 * by hand to let time pass. Setting the clock must change the offset alone, and a refused value
 * must change nothing.
 */
#include "platform/ticks/clock.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

// In microseconds, the unit of source.Micros.
constexpr int64_t kSecond = 1000000;

class ProgramClockTest : public ::testing::Test {
  protected:
    int64_t TimeOfDaySeconds() { return clock.SecondsSinceMidnight(); }
    void ExpectDate(int year, int month, int day) {
        const CivilDate d = clock.Date();
        EXPECT_EQ(d.Year, year);
        EXPECT_EQ(d.Month, month);
        EXPECT_EQ(d.Day, day);
    }

    test::FakeTimeSource source;
    // Built from source, so it has to be declared after it: members are constructed in the order
    // of declaration.
    ProgramClock clock{source};
};

// Each byte holds two decimal digits, one per nibble, so 2024 gives Year 0x24 and Century 0x20.
TEST_F(ProgramClockTest, RtcBytesArePackedDecimal) {
    struct Case {
        int year, month, day;
        ProgramClock::RtcBytes want;
    };
    const Case cases[] = {
        {2024, 5, 17, {0x17, 0x05, 0x24, 0x20}},
        {1999, 12, 31, {0x31, 0x12, 0x99, 0x19}},
        {2000, 2, 29, {0x29, 0x02, 0x00, 0x20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        source.Set(c.year, c.month, c.day, 23, 59, 59);
        const ProgramClock::RtcBytes got = clock.RtcDate();
        EXPECT_EQ(got.Day, c.want.Day);
        EXPECT_EQ(got.Month, c.want.Month);
        EXPECT_EQ(got.Year, c.want.Year);
        EXPECT_EQ(got.Century, c.want.Century);
    }
}

TEST_F(ProgramClockTest, SetTimeShiftsTheOffsetAndKeepsTheDate) {
    source.Set(2024, 5, 17, 14, 30, 0);
    const int64_t host = source.Micros;
    ASSERT_TRUE(clock.SetTime(8, 7, 0));
    EXPECT_EQ(source.Micros, host);  // the host clock is never set
    EXPECT_EQ(TimeOfDaySeconds(), 8 * 3600 + 7 * 60);
    ExpectDate(2024, 5, 17);

    // The offset stays for the run: the program clock runs on with the source.
    source.Micros += 90 * kSecond;
    // 90 s after 08:07:00 is 08:08:30.
    EXPECT_EQ(TimeOfDaySeconds(), 8 * 3600 + 8 * 60 + 30);

    // Setting a later time than now on the same day does not move the date either.
    ASSERT_TRUE(clock.SetTime(23, 59, 0));
    ExpectDate(2024, 5, 17);
    // 61 s after 23:59:00 is 00:00:01, so passing midnight carries the shifted clock into the next
    // date.
    source.Micros += 61 * kSecond;
    ExpectDate(2024, 5, 18);
    EXPECT_EQ(TimeOfDaySeconds(), 1);
}

TEST_F(ProgramClockTest, SetDateKeepsTheTimeOfDayAndAddsToTheTimeOffset) {
    source.Set(2024, 5, 17, 14, 30, 5);
    ASSERT_TRUE(clock.SetTime(9, 0, 0));
    // The source still reads 14:30:05. If the new date replaced the offset from SetTime instead of
    // adding to it, the time below would be that and not 09:00.
    ASSERT_TRUE(clock.SetDate(2050, 1, 1));
    ExpectDate(2050, 1, 1);
    EXPECT_EQ(TimeOfDaySeconds(), 9 * 3600);
    EXPECT_EQ(clock.RtcDate().Century, 0x20);

    ASSERT_TRUE(clock.SetDate(1951, 3, 1));
    ExpectDate(1951, 3, 1);
    EXPECT_EQ(clock.RtcDate().Year, 0x51);
    EXPECT_EQ(clock.RtcDate().Century, 0x19);
    EXPECT_EQ(TimeOfDaySeconds(), 9 * 3600);
}

TEST_F(ProgramClockTest, RefusedTimesAndDatesLeaveTheClockUnchanged) {
    source.Set(2024, 5, 17, 14, 30, 0);
    const int64_t before = clock.NowMicros();
    struct Date {
        int year, month, day;
    };
    const Date badDates[] = {{2024, 2, 31}, {2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
                             {2024, 0, 10}, {2024, 5, 0},  {2024, 5, 32}};
    for (const Date& d : badDates) {
        SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day);
        EXPECT_FALSE(clock.SetDate(d.year, d.month, d.day));
        // The full instant is compared, so a change to either the date or the time would show; the
        // fake source stands still meanwhile.
        EXPECT_EQ(clock.NowMicros(), before);
    }
    struct Time {
        int hour, minute, second;
    };
    const Time badTimes[] = {{24, 0, 0}, {12, 60, 0}, {12, 0, 60}, {-1, 0, 0}, {0, -1, 0}};
    for (const Time& t : badTimes) {
        SCOPED_TRACE(testing::Message() << t.hour << ":" << t.minute << ":" << t.second);
        EXPECT_FALSE(clock.SetTime(t.hour, t.minute, t.second));
        EXPECT_EQ(clock.NowMicros(), before);
    }
    EXPECT_TRUE(clock.SetDate(2024, 2, 29));  // a leap day exists
    ExpectDate(2024, 2, 29);
}

}  // namespace
}  // namespace teskalo
