/*
 * Reads CLOCK_MONOTONIC as one count of nanoseconds, through a single shared instance built on
 * first use.
 */
#include "platform/ticks/monotonic_clock.h"

#include <time.h>

namespace teskalo {

SystemMonotonicClock& SystemMonotonicClock::Instance() {
    static SystemMonotonicClock clock;  // stateless
    return clock;
}

int64_t SystemMonotonicClock::NowNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace teskalo
