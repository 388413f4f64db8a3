/*
 * Converts microseconds since the epoch into days, civil dates, seconds of the day and
 * packed-decimal bytes. Each ProgramClock reading is the source's time plus one atomic offset.
 * SetTime and SetDate check the request first, then add the difference between wanted and present
 * time to that offset. Divisions round down, so times before 1970 still land in the right day.
 */
#include "platform/ticks/clock.h"

#include <chrono>

namespace teskalo {

namespace {
constexpr int64_t kMicrosPerDay = 86400LL * 1000000;

// Rounds toward minus infinity, where plain division rounds toward zero: one microsecond before
// the epoch is day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
uint8_t Bcd(int v) {
    return static_cast<uint8_t>(((v / 10) % 10) << 4 | (v % 10));
}
}  // namespace

int64_t SystemTimeSource::NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    // The year is counted from March, which puts the leap day at its end. 1970-01-01 becomes year
    // 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives day 0.
    const int64_t era = FloorDiv(year, 400);
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return CivilDate{y, m, d};
}

int64_t ProgramClock::NowMicros() {
    return source_.NowMicros() + offsetMicros_.load(std::memory_order_relaxed);
}

ProgramClock::Reading ProgramClock::Read() {
    const int64_t now = NowMicros();
    const int64_t day = FloorDiv(now, kMicrosPerDay);
    return Reading{CivilFromDays(day), static_cast<int>((now - day * kMicrosPerDay) / 1000000)};
}

CivilDate ProgramClock::Date() {
    return Read().Date;
}

ProgramClock::RtcBytes ProgramClock::RtcBytesOf(const CivilDate& d) {
    return RtcBytes{Bcd(d.Day), Bcd(d.Month), Bcd(d.Year % 100), Bcd(d.Year / 100)};
}

ProgramClock::RtcBytes ProgramClock::RtcDate() {
    return RtcBytesOf(Date());
}

int SecondsSinceMidnightAt(int64_t now) {
    return static_cast<int>((now - FloorDiv(now, kMicrosPerDay) * kMicrosPerDay) / 1000000);
}

int ProgramClock::SecondsSinceMidnight() {
    return SecondsSinceMidnightAt(NowMicros());
}

bool ProgramClock::SetTime(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    int64_t now = NowMicros();
    int64_t midnight = FloorDiv(now, kMicrosPerDay) * kMicrosPerDay;
    int64_t wanted = midnight + ((hour * 60LL + minute) * 60 + second) * 1000000;
    // The wanted time is a whole second, so the fraction of the present second is dropped. Adding
    // a difference keeps whatever date shift the offset already holds.
    offsetMicros_.fetch_add(wanted - now, std::memory_order_relaxed);
    return true;
}

bool ProgramClock::SetDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    // A day past the month's end spills into the next month, so 31 April comes back as 1 May and
    // is refused.
    CivilDate back = CivilFromDays(DaysFromCivil(year, month, day));
    if (back.Year != year || back.Month != month || back.Day != day) return false;
    int64_t now = NowMicros();
    int64_t today = FloorDiv(now, kMicrosPerDay);
    int64_t shift = (DaysFromCivil(year, month, day) - today) * kMicrosPerDay;
    offsetMicros_.fetch_add(shift, std::memory_order_relaxed);
    return true;
}

}  // namespace teskalo
