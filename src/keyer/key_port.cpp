#include "keyer/key_port.h"

#include "keyer/key_line.h"
#include "keyer/voice_keyer.h"

namespace teskalo {
namespace {

constexpr uint16_t kSerialRegisterOffset = 4;    // modem control register
constexpr uint16_t kParallelRegisterOffset = 2;  // control register
constexpr size_t kMessageWidth = 58;             // the bottom line's columns 3..60

bool SlotExists(uint8_t count, const std::array<uint16_t, 4>& base,
                const std::array<std::string, 4>& device, int n) {
    if (n < 1 || n > count || n > 4) return false;
    return base[n - 1] != 0 && !device[n - 1].empty();
}

bool ComExists(const PortSlots& s, int n) {
    return SlotExists(s.ComCount, s.ComBase, s.ComDevice, n);
}
bool LptExists(const PortSlots& s, int n) {
    return SlotExists(s.LptCount, s.LptBase, s.LptDevice, n);
}

PortKind CurrentKind(const Context& ctx) {
    return InstalledDriver(ctx.Ports).Kind;
}
uint16_t Reg(const Context& ctx) {
    return ctx.Station.KeyPortRegister;
}

// Installs the driver of `kind` on `address`, opening its device (the one
// open before is closed when it is another). Returns the reason when the
// device could not be opened. Called with the ticks held off.
std::string InstallPort(Context& ctx, PortKind kind, uint16_t address, const std::string& device,
                        const std::string& name) {
    PortState& p = ctx.Ports;
    std::string error;
    if (p.OpenRegister != address) {
        if (p.OpenRegister != 0) ctx.Registers->Close(p.OpenRegister);
        p.OpenRegister = 0;
        error = ctx.Registers->Open(address, kind, device);
        if (error.empty()) p.OpenRegister = address;
    }
    ctx.Station.KeyPortRegister = address;
    p.Driver = kind == PortKind::Serial ? &SerialKeyLineDriver() : &ParallelKeyLineDriver();
    p.PortName = name;
    return error;
}

// No port: the device closed, no driver, so the key line operations do nothing.
void UninstallPort(Context& ctx) {
    if (ctx.Ports.OpenRegister != 0) ctx.Registers->Close(ctx.Ports.OpenRegister);
    ctx.Ports.OpenRegister = 0;
    ctx.Ports.Driver = nullptr;
}

// Key line up on a freshly selected parallel port: strobe, then select input.
void RaiseParallelLines(Context& ctx) {
    SetRegisterBit(*ctx.Registers, Reg(ctx), kStrobeBit);
    SetRegisterBit(*ctx.Registers, Reg(ctx), kSelectBit);
}

std::string SelectCom(Context& ctx, int n) {
    uint16_t address =
        static_cast<uint16_t>(ctx.Ports.Slots.ComBase[n - 1] + kSerialRegisterOffset);
    return InstallPort(ctx, PortKind::Serial, address, ctx.Ports.Slots.ComDevice[n - 1],
                       "COM" + std::to_string(n));
}

std::string SelectLpt(Context& ctx, int n) {
    uint16_t address =
        static_cast<uint16_t>(ctx.Ports.Slots.LptBase[n - 1] + kParallelRegisterOffset);
    std::string error = InstallPort(ctx, PortKind::Parallel, address,
                                    ctx.Ports.Slots.LptDevice[n - 1], "LPT" + std::to_string(n));
    RaiseParallelLines(ctx);
    return error;
}

PortSelection Selected(const Context& ctx, const std::string& error) {
    PortSelection result{true, ctx.Ports.PortName, ""};
    if (!error.empty())
        result.OpenFailure = (ctx.Ports.PortName + " " + error).substr(0, kMessageWidth);
    return result;
}

void ClearBits(Context& ctx, std::initializer_list<int> bits) {
    for (int bit : bits) ClearRegisterBit(*ctx.Registers, Reg(ctx), bit);
}

bool IsSerialRegister(const Context& ctx) {
    const PortSlots& s = ctx.Ports.Slots;
    for (int i = 0; i < 4; ++i)
        if (s.ComBase[i] != 0 && Reg(ctx) == s.ComBase[i] + kSerialRegisterOffset) return true;
    return false;
}

}  // namespace

std::string PortNameForRegister(const PortSlots& slots, uint16_t reg) {
    std::string name;
    for (int i = 1; i <= slots.ComCount && i <= 4; ++i)
        if (slots.ComBase[i - 1] != 0 && reg == slots.ComBase[i - 1] + kSerialRegisterOffset)
            name = "COM" + std::to_string(i);
    for (int i = 1; i <= slots.LptCount && i <= 4; ++i)
        if (slots.LptBase[i - 1] != 0 && reg == slots.LptBase[i - 1] + kParallelRegisterOffset)
            name = "LPT" + std::to_string(i);
    return name;
}

PortSelection SelectPortByRegister(Context& ctx) {
    std::string error;
    TickGuard guard(ctx.TickMutex);
    ReleaseVoice(TickViewOf(ctx));
    const PortSlots& s = ctx.Ports.Slots;
    uint16_t reg = Reg(ctx);
    ctx.Ports.PortName.clear();
    for (int i = 1; i <= 4; ++i)
        if (ComExists(s, i) && reg == s.ComBase[i - 1] + kSerialRegisterOffset)
            error = SelectCom(ctx, i);
    for (int i = 1; i <= 4; ++i)
        if (LptExists(s, i) && reg == s.LptBase[i - 1] + kParallelRegisterOffset)
            error = SelectLpt(ctx, i);
    if (ctx.Ports.PortName.empty()) UninstallPort(ctx);
    PortSelection result = Selected(ctx, error);
    result.Exists = !result.Name.empty();
    return result;
}

// A port the machine has not got is refused before the port in use is
// touched: its key line, and the RTS that may power an interface, stay as
// they are and as the header shows them.
PortSelection SelectSerialPort(Context& ctx, int n) {
    TickGuard guard(ctx.TickMutex);
    if (!ComExists(ctx.Ports.Slots, n)) return {false, ctx.Ports.PortName, ""};
    // A voice message's PTT comes down on the port it went up on.
    ReleaseVoice(TickViewOf(ctx));
    PortKind kind = CurrentKind(ctx);
    if (kind == PortKind::Serial) ClearBits(ctx, {kOut2Bit, kDtrBit});
    if (kind == PortKind::Parallel) ClearBits(ctx, {kStrobeBit});  // its key line stays up
    return Selected(ctx, SelectCom(ctx, n));
}

PortSelection SelectParallelPort(Context& ctx, int n) {
    TickGuard guard(ctx.TickMutex);
    if (!LptExists(ctx.Ports.Slots, n)) return {false, ctx.Ports.PortName, ""};
    ReleaseVoice(TickViewOf(ctx));
    // Bits 0 and 1: DTR and RTS of a serial port, strobe and auto feed of a parallel one.
    if (CurrentKind(ctx) != PortKind::None) ClearBits(ctx, {0, 1});
    return Selected(ctx, SelectLpt(ctx, n));
}

bool SelectedPortIsSerial(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    return IsSerialRegister(ctx);
}

bool RtsIsSet(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    return IsSerialRegister(ctx) && RegisterBit(*ctx.Registers, Reg(ctx), kRtsBit);
}

bool ToggleRts(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    if (!IsSerialRegister(ctx)) return false;
    if (RegisterBit(*ctx.Registers, Reg(ctx), kRtsBit)) {
        ClearRegisterBit(*ctx.Registers, Reg(ctx), kRtsBit);
        return false;
    }
    SetRegisterBit(*ctx.Registers, Reg(ctx), kRtsBit);
    return true;
}

// The key line stays up after the program has ended: on a parallel port bit 3 stays set.
void ReleasePortAtQuit(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    ReleaseVoice(TickViewOf(ctx));
    PortKind kind = CurrentKind(ctx);
    if (kind == PortKind::Serial) ClearBits(ctx, {kOut2Bit, kDtrBit, kDtrBit, kRtsBit});
    if (kind == PortKind::Parallel) ClearBits(ctx, {kStrobeBit, kAutoFeedBit});
    UninstallPort(ctx);  // nothing keys a closed port
}

}  // namespace teskalo
