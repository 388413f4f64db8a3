#pragma once
// The key-line port: which slot carries the key line, and its release at quit.

#include <string>

#include "core/context.h"

namespace teskalo {

// The port whose register matches KeyPortRegister ("COM1" ... "LPT3"), or empty.
std::string PortNameForRegister(const PortSlots& slots, uint16_t keyPortRegister);
// Selects the port that matches KeyPortRegister and returns its PortName.
std::string SelectPortByRegister(Context& ctx);
void ReleasePortAtQuit(Context& ctx);

}  // namespace teskalo
