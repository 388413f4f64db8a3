#pragma once
// The antenna turned to the station being worked (Alt-R) and stopped (Esc).

#include "model/context.h"

namespace teskalo {

// Asks the rotator to turn to the azimuth of the current contact's locator
// (the one typed in LOC on the entry row, or that of the contact the cursor is
// on), from the own locator. A missing or invalid locator, no rotator set, or
// a rotator not connected: a message on the bottom line and no movement.
void TurnAntenna(Context& ctx);
// Stops a turn; nothing without a connected rotator.
void StopAntenna(Context& ctx);

}  // namespace teskalo
