#pragma once
// The key-line port: which slot carries the key line, its selection with the
// matching driver, RTS, and its release at quit. Every operation runs with
// the ticks held off; the driver and KeyPortRegister change together.

#include <string>

#include "core/context.h"

namespace teskalo {

// The port whose register matches KeyPortRegister ("COM1" ... "LPT3"), or empty.
std::string PortNameForRegister(const PortSlots& slots, uint16_t keyPortRegister);
// Selects the port that matches KeyPortRegister and returns its PortName; with
// no match no driver is installed and the name is empty.
std::string SelectPortByRegister(Context& ctx);
// COMn / LPTn, n from 1: false (the current port given up but kept) when the
// port does not exist. A device that cannot be opened is reported on the
// bottom line; the port is selected and its key stays up.
bool SelectSerialPort(Context& ctx, int n);
bool SelectParallelPort(Context& ctx, int n);
bool SelectedPortIsSerial(Context& ctx);
// Toggles RTS of a serial key port and returns true when RTS is now set;
// with a parallel port (or none) nothing changes and false is returned.
bool ToggleRts(Context& ctx);
void ReleasePortAtQuit(Context& ctx);

}  // namespace teskalo
