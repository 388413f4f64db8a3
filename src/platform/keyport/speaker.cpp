#include "platform/keyport/speaker.h"

namespace teskalo {

NullSpeaker& NullSpeaker::Instance() {
    // Stateless, so one shared instance serves every context.
    static NullSpeaker none;
    return none;
}

}  // namespace teskalo
