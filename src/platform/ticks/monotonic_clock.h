#pragma once
// The monotonic clock (CLOCK_MONOTONIC) in nanoseconds: what the tick
// deadlines are counted on. Tests put a clock of their own here.

#include <cstdint>

namespace teskalo {

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    virtual int64_t NowNanos() = 0;
};

class SystemMonotonicClock : public MonotonicClock {
  public:
    static SystemMonotonicClock& Instance();
    int64_t NowNanos() override;
};

}  // namespace teskalo
