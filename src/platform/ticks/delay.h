#pragma once
#include <cstdint>

namespace teskalo {
// Waits `ms` milliseconds (the real service behind DelayMs; tests replace it).
void SleepMs(uint32_t ms);
}  // namespace teskalo
