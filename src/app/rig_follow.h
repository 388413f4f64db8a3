#pragma once
// The log following the rig: the rig's band and mode taken over on an empty
// entry row, as Alt-1 ... Alt-0 and Alt-F1/Alt-F2 would, and the rig's
// current frequency given to the contacts completed on its band.
//
// The log follows a change of the rig: what the operator chose with the keys
// stands until the rig moves to another band or mode (the keys never move the
// rig). A change seen while a contact is half typed waits until the row is
// empty again, completed or wiped.
//
// Transverters: while the log is on a band with a local oscillator set
// (LogSettings::TransverterLoHz), a rig reading inside that transverter's IF
// range is the band's frequency, RF = rig + LO, and does not move the log.
// The IF range is what the LO converts into the band, within the band the
// LO's IF lies in (10368 MHz with LO 10224: the 144 MHz band), so that the
// rig tuned to another band is still followed.

#include <cstdint>

#include "model/context.h"

namespace teskalo {

enum class RigFollow {
    None,  // nothing to follow, or not now
    Band,  // the log changed band (and took the rig's mode)
    Mode,  // the log changed mode only
};

// A rig reading as the log sees it.
struct RigOnAir {
    int Band = 0;             // 0: outside the ten bands
    int64_t FrequencyHz = 0;  // RF: through the transverter when one is in use
    bool Transverter = false;
};

// True on the entry row with neither a call nor a locator typed.
bool EntryRowEmpty(const Context& ctx);

// Where `rigHz` puts the station, the log's band's transverter considered.
RigOnAir RigReadingOnAir(const Context& ctx, int64_t rigHz);

// Follows the rig when its band or mode moved since the log last followed and
// the entry row is empty, from whichever field the cursor is in: the band when
// the rig left the log's band, and then the rig's mode whenever the rig is on
// the log's band and its mode differs.
RigFollow FollowRig(Context& ctx, const RigSnapshot& reading);

// The frequency a contact completed now on `band` carries: the rig's current
// RF when the rig answers and is on that band, 0 (no exact frequency)
// otherwise, so that no old reading passes for the contact's.
int64_t ContactFrequencyHz(const Context& ctx, int band);

}  // namespace teskalo
