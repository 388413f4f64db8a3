#pragma once
// XVTR: the transverter of the log's band, its local oscillator set or cleared
// in a small popup (RF = rig + LO, kept in NAME.SET as XVTR<band MHz>=<LO MHz>).

#include "model/context.h"

namespace teskalo {

// Asks for the LO of the current band in MHz: Enter sets what was typed (the
// current LO is offered), 0 clears it, Esc leaves it as it was. A text that is
// no frequency changes nothing and says so on the bottom line.
void TransverterCommand(Context& ctx);

}  // namespace teskalo
