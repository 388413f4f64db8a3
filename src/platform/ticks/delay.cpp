/*
 * Sleeps on through signals, since nanosleep writes the time left back into ts.
 */
#include "platform/ticks/delay.h"

#include <cerrno>
#include <ctime>

namespace teskalo {
void SleepMs(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
}  // namespace teskalo
