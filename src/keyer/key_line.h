#pragma once
// The key line's driver: the operations of the selected port's kind. The
// element steps call KeyDown/KeyUp from the tick; AbortSending and
// StopSending call the two releases. With no driver installed all four do
// nothing. Every call is made with the ticks held off.

#include "model/context.h"
#include "platform/keyport/port_registers.h"

namespace teskalo {

// Each operation works on the key port register `reg` alone.
struct KeyLineDriver {
    PortKind Kind;
    void (*KeyDown)(PortRegisters&, uint16_t reg);
    void (*KeyUp)(PortRegisters&, uint16_t reg);
    void (*ReleaseForAbort)(PortRegisters&, uint16_t reg);
    void (*ReleaseForStop)(PortRegisters&, uint16_t reg);
};

const KeyLineDriver& SerialKeyLineDriver();
const KeyLineDriver& ParallelKeyLineDriver();
// The installed driver, or one that does nothing.
const KeyLineDriver& InstalledDriver(const PortState& ports);

void KeyDown(const TickView& tick);
void KeyUp(const TickView& tick);
void ReleaseForAbort(const TickView& tick);
void ReleaseForStop(const TickView& tick);

}  // namespace teskalo
