#include "keyer/ticks.h"

namespace teskalo {
// The tick thread arrives with the keyer engine; nothing runs on ticks yet.
void InstallTicks(Context&) {}
void RemoveTicks(Context&) {}
}  // namespace teskalo
