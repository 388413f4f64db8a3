#include "keyer/cq_loop.h"

namespace teskalo {
// Arrives with the CW messages.
void ToggleCqLoop(Context&, const std::string&) {}
}  // namespace teskalo
