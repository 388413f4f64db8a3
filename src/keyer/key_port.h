#pragma once
// The key-line port: which slot carries the key line, its selection with the
// matching driver, RTS, and its release at quit. Every operation runs with
// the ticks held off; the driver and KeyPortRegister change together.

#include <string>

#include "model/context.h"

namespace teskalo {

// What a port selection did. Exists is false when the machine has no such
// port (nothing changed, the port in use is kept as it was); OpenFailure is the text for the
// bottom line ("COM2 " and the reason) when the device could not be opened:
// the port is selected then and its key stays up.
struct PortSelection {
    bool Exists = false;
    std::string Name;  // PortName afterwards
    std::string OpenFailure;
};

// The port whose register matches KeyPortRegister ("COM1" ... "LPT3"), or empty.
std::string PortNameForRegister(const PortSlots& slots, uint16_t keyPortRegister);
// Selects the port that matches KeyPortRegister; with no match no driver is
// installed and the name is empty.
PortSelection SelectPortByRegister(Context& ctx);
// COMn / LPTn, n from 1.
PortSelection SelectSerialPort(Context& ctx, int n);
PortSelection SelectParallelPort(Context& ctx, int n);
bool SelectedPortIsSerial(Context& ctx);
// Toggles RTS of a serial key port and returns true when RTS is now set;
// with a parallel port (or none) nothing changes and false is returned.
bool ToggleRts(Context& ctx);
// True when the key port is serial and its RTS line is set.
bool RtsIsSet(Context& ctx);
void ReleasePortAtQuit(Context& ctx);

}  // namespace teskalo
