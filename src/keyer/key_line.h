#pragma once
// The key line's driver: the operations of the selected port's kind. The
// element steps call KeyDown/KeyUp from the tick; AbortSending and
// StopSending call the two releases. With no driver installed all four do
// nothing. Every call is made with the ticks held off.

#include "model/context.h"
#include "platform/keyport/port_registers.h"

namespace teskalo {

struct KeyLineDriver {
    PortKind Kind;
    void (*KeyDown)(Context&);
    void (*KeyUp)(Context&);
    void (*ReleaseForAbort)(Context&);
    void (*ReleaseForStop)(Context&);
};

const KeyLineDriver& SerialKeyLineDriver();
const KeyLineDriver& ParallelKeyLineDriver();
// The installed driver, or one that does nothing.
const KeyLineDriver& InstalledDriver(const Context& ctx);

void KeyDown(Context& ctx);
void KeyUp(Context& ctx);
void ReleaseForAbort(Context& ctx);
void ReleaseForStop(Context& ctx);

}  // namespace teskalo
