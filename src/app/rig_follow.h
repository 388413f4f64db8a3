#pragma once
// The log following the rig: the rig's band and mode taken over on an empty
// entry row, as Alt-1 ... Alt-0 and Alt-F1/Alt-F2 would, and the last
// frequency the rig had inside each band kept for the contacts completed there.
//
// The log follows a change of the rig: what the operator chose with the keys
// stands until the rig moves to another band or mode (the keys never move the
// rig). A change seen while a contact is half typed waits until the row is
// empty again, completed or wiped.

#include <cstdint>

#include "model/context.h"

namespace teskalo {

enum class RigFollow {
    None,            // nothing to follow, or not now
    Band,            // the log changed band (and took the rig's mode)
    Mode,            // the log changed mode only
    WantsCallField,  // a change waits for the CALL field of the empty row
};

// True on the entry row with neither a call nor a locator typed.
bool EntryRowEmpty(const Context& ctx);

// Keeps a reading's frequency as the last one of its band.
void NoteRigReading(Context& ctx, const RigSnapshot& reading);

// Follows the rig when its band or mode moved since the log last followed and
// the entry row is empty. Only the CALL field's editor follows (`inCallField`);
// the others get WantsCallField so that the row starts again in CALL.
RigFollow FollowRig(Context& ctx, const RigSnapshot& reading, bool inCallField);

// The frequency a contact completed now on `band` carries: the last one the
// rig was read at inside that band, 0 when none. A rig moved on to another
// band gives the contact its last frequency on the contact's band.
int64_t ContactFrequencyHz(const Context& ctx, int band);

}  // namespace teskalo
