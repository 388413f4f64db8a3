/*
 * Drives the key line by setting or clearing bits in the selected port's register. Each kind of
 * port has a constant table of four operations, and KeyDown, KeyUp and the two releases reach it
 * through InstalledDriver. The register address is read from Station.KeyPortRegister on each call,
 * so the installed table and that address must belong to the same port.
 */
#include "keyer/key_line.h"

namespace teskalo {
namespace {

uint16_t Reg(const Context& ctx) {
    return ctx.Station.KeyPortRegister;
}

// Serial: DTR set = key down.
void SerialDown(Context& ctx) {
    SetRegisterBit(*ctx.Registers, Reg(ctx), kDtrBit);
}
void SerialUp(Context& ctx) {
    ClearRegisterBit(*ctx.Registers, Reg(ctx), kDtrBit);
}

// Parallel: select input clear = key down (the port inverts it: pin 17 high).
void ParallelDown(Context& ctx) {
    ClearRegisterBit(*ctx.Registers, Reg(ctx), kSelectBit);
}
void ParallelUp(Context& ctx) {
    SetRegisterBit(*ctx.Registers, Reg(ctx), kSelectBit);
}
// An abort sets strobe besides lifting the key; a stop on this port leaves strobe alone.
void ParallelAbort(Context& ctx) {
    SetRegisterBit(*ctx.Registers, Reg(ctx), kSelectBit);
    SetRegisterBit(*ctx.Registers, Reg(ctx), kStrobeBit);
}

void Nothing(Context&) {}

constexpr KeyLineDriver kSerial{PortKind::Serial, SerialDown, SerialUp, SerialUp, SerialUp};
constexpr KeyLineDriver kParallel{PortKind::Parallel, ParallelDown, ParallelUp, ParallelAbort,
                                  ParallelUp};
constexpr KeyLineDriver kNone{PortKind::None, Nothing, Nothing, Nothing, Nothing};

}  // namespace

const KeyLineDriver& SerialKeyLineDriver() {
    return kSerial;
}
const KeyLineDriver& ParallelKeyLineDriver() {
    return kParallel;
}

// kNone stands in for a null Driver, so callers need no null test.
const KeyLineDriver& InstalledDriver(const Context& ctx) {
    return ctx.Ports.Driver ? *ctx.Ports.Driver : kNone;
}

void KeyDown(Context& ctx) {
    InstalledDriver(ctx).KeyDown(ctx);
}
void KeyUp(Context& ctx) {
    InstalledDriver(ctx).KeyUp(ctx);
}
void ReleaseForAbort(Context& ctx) {
    InstalledDriver(ctx).ReleaseForAbort(ctx);
}
void ReleaseForStop(Context& ctx) {
    InstalledDriver(ctx).ReleaseForStop(ctx);
}

}  // namespace teskalo
