/*
 * Sets, clears and tests single register bits through Read and Write, and holds the shared port
 * without a device.
 */
#include "platform/keyport/port_registers.h"

namespace teskalo {

NullPortRegisters& NullPortRegisters::Instance() {
    // Stateless, so one shared instance serves every context.
    static NullPortRegisters none;
    return none;
}

void SetRegisterBit(PortRegisters& regs, uint16_t address, int bit) {
    // With 0x08 remembered, setting bit 0 writes 0x09; the Read and Write are separate calls, not
    // one atomic step.
    regs.Write(address, static_cast<uint8_t>(regs.Read(address) | (1u << bit)));
}

void ClearRegisterBit(PortRegisters& regs, uint16_t address, int bit) {
    regs.Write(address, static_cast<uint8_t>(regs.Read(address) & ~(1u << bit)));
}

bool RegisterBit(PortRegisters& regs, uint16_t address, int bit) {
    return (regs.Read(address) >> bit) & 1u;
}

}  // namespace teskalo
