/*
 * Drives the key line through one table of functions per port kind, so callers need not know which
 * port carries it. The four operations at the end look up the table in PortState::Driver at call
 * time and hand it the current KeyPortRegister, so driver and register must belong to the same
 * port by then.
 */
#include "keyer/key_line.h"

namespace teskalo {
namespace {

// Serial: DTR set = key down.
void SerialDown(PortRegisters& regs, uint16_t reg) {
    SetRegisterBit(regs, reg, kDtrBit);
}
void SerialUp(PortRegisters& regs, uint16_t reg) {
    ClearRegisterBit(regs, reg, kDtrBit);
}

// Parallel: select input clear = key down (the port inverts it: pin 17 high).
void ParallelDown(PortRegisters& regs, uint16_t reg) {
    ClearRegisterBit(regs, reg, kSelectBit);
}
void ParallelUp(PortRegisters& regs, uint16_t reg) {
    SetRegisterBit(regs, reg, kSelectBit);
}
// Unlike the plain key up, an abort also sets the strobe bit; ReleaseForStop leaves strobe as it
// is.
void ParallelAbort(PortRegisters& regs, uint16_t reg) {
    SetRegisterBit(regs, reg, kSelectBit);
    SetRegisterBit(regs, reg, kStrobeBit);
}

void Nothing(PortRegisters&, uint16_t) {}

constexpr KeyLineDriver kSerial{PortKind::Serial, SerialDown, SerialUp, SerialUp, SerialUp};
constexpr KeyLineDriver kParallel{PortKind::Parallel, ParallelDown, ParallelUp, ParallelAbort,
                                  ParallelUp};
// Its Kind of None also makes SetPtt return before it touches a port line.
constexpr KeyLineDriver kNone{PortKind::None, Nothing, Nothing, Nothing, Nothing};

}  // namespace

const KeyLineDriver& SerialKeyLineDriver() {
    return kSerial;
}
const KeyLineDriver& ParallelKeyLineDriver() {
    return kParallel;
}

// A null Driver gives kNone, so callers use the result without a check.
const KeyLineDriver& InstalledDriver(const PortState& ports) {
    return ports.Driver ? *ports.Driver : kNone;
}

void KeyDown(const TickView& tick) {
    InstalledDriver(tick.Ports).KeyDown(*tick.Registers, tick.Station.KeyPortRegister);
}
void KeyUp(const TickView& tick) {
    InstalledDriver(tick.Ports).KeyUp(*tick.Registers, tick.Station.KeyPortRegister);
}
void ReleaseForAbort(const TickView& tick) {
    InstalledDriver(tick.Ports).ReleaseForAbort(*tick.Registers, tick.Station.KeyPortRegister);
}
void ReleaseForStop(const TickView& tick) {
    InstalledDriver(tick.Ports).ReleaseForStop(*tick.Registers, tick.Station.KeyPortRegister);
}

}  // namespace teskalo
