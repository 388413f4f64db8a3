#include "keyer/key_port.h"

namespace teskalo {

std::string PortNameForRegister(const PortSlots& slots, uint16_t reg) {
    std::string name;
    for (int i = 1; i <= slots.ComCount; ++i)
        if (slots.ComBase[i - 1] != 0 && reg == slots.ComBase[i - 1] + 4)
            name = "COM" + std::to_string(i);
    for (int i = 1; i <= slots.LptCount; ++i)
        if (slots.LptBase[i - 1] != 0 && reg == slots.LptBase[i - 1] + 2)
            name = "LPT" + std::to_string(i);
    return name;
}

// The key-line drivers arrive with the keyer; until then no line is opened.
std::string SelectPortByRegister(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    ctx.Ports.PortName = PortNameForRegister(ctx.Ports.Slots, ctx.Station.KeyPortRegister);
    return ctx.Ports.PortName;
}

void ReleasePortAtQuit(Context&) {}

}  // namespace teskalo
