#pragma once
// Time as the program sees it: the system's UTC time plus an offset that the
// time dialogs change. The host clock is never set.

#include <atomic>
#include <cstdint>

namespace teskalo {

// Source of the real time: microseconds since the Unix epoch, UTC.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual int64_t NowMicros() = 0;
};

class SystemTimeSource : public TimeSource {
  public:
    int64_t NowMicros() override;
};

struct CivilDate {
    int Year = 1970, Month = 1, Day = 1;
};

class ProgramClock {
  public:
    explicit ProgramClock(TimeSource& source) : source_(source) {}

    int64_t NowMicros();  // the source plus the offset
    // The date and the second of the day (0..86399) from one reading, so that
    // a contact logged at midnight never has one day's time and the next one's date.
    struct Reading {
        CivilDate Date;
        int Second = 0;
    };
    Reading Read();
    CivilDate Date();
    // Packed-decimal day, month, year in century and century, as the RTC gives them.
    struct RtcBytes {
        uint8_t Day, Month, Year, Century;
    };
    static RtcBytes RtcBytesOf(const CivilDate& date);
    RtcBytes RtcDate();
    int SecondsSinceMidnight();

    // Shift the offset so that the time of day becomes h:m:s (date kept).
    // Returns false and changes nothing for a time that does not exist.
    bool SetTime(int hour, int minute, int second);
    // Shift the offset so that the date becomes y-m-d (time of day kept).
    // Returns false and changes nothing for a date that does not exist.
    bool SetDate(int year, int month, int day);

  private:
    TimeSource& source_;
    std::atomic<int64_t> offsetMicros_{0};  // read by the clock tick
};

// The seconds since midnight at a time in microseconds since the epoch (as
// ProgramClock::NowMicros gives it), so the clock tick can foresee its text.
int SecondsSinceMidnightAt(int64_t micros);

// Days since 1970-01-01 of a civil date and back (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
CivilDate CivilFromDays(int64_t days);

}  // namespace teskalo
#include "platform/ticks/tick_rate.h"
