#pragma once
// The port registers on Linux devices. A serial register drives DTR and RTS
// of a tty (TIOCMBIS/TIOCMBIC; OUT2 has no counterpart and is only
// remembered), a parallel register writes the control lines through ppdev,
// and a device named "trace:FILE" writes every change of a line to FILE as
// "<microseconds since start> <line name> <0|1>", flushed as it goes.
// Line names: serial DTR, RTS, OUT1, OUT2, LOOP; parallel STROBE, AUTOFEED,
// INIT, SELECT, IRQEN, BIDI; the value is the register bit.

#include <array>
#include <cstdint>
#include <string>

#include "platform/keyport/emergency_key_release.h"
#include "platform/keyport/port_registers.h"

namespace teskalo {

class DevicePortRegisters : public PortRegisters {
  public:
    DevicePortRegisters();
    ~DevicePortRegisters() override;
    DevicePortRegisters(const DevicePortRegisters&) = delete;
    DevicePortRegisters& operator=(const DevicePortRegisters&) = delete;

    std::string Open(uint16_t address, PortKind kind, const std::string& device) override;
    void Close(uint16_t address) override;
    uint8_t Read(uint16_t address) override;
    void Write(uint16_t address, uint8_t value) override;

    // The open ports as the crash handler releases them (see its header).
    const EmergencyKeyRelease& Emergency() const { return emergency_; }

  private:
    struct Slot {
        uint16_t Address = 0;  // 0 = free
        PortKind Kind = PortKind::None;
        int Fd = -1;
        bool Trace = false;
        uint8_t Value = 0;
    };
    Slot* Find(uint16_t address);
    size_t IndexOf(const Slot& slot) const { return static_cast<size_t>(&slot - slots_.data()); }
    void Trace(const Slot& slot, uint8_t changed, uint8_t value) const;
    void Perform(Slot& slot, uint8_t changed, uint8_t value);

    // Every slot that the program has (seven), with room to spare.
    std::array<Slot, 8> slots_;
    int64_t startMicros_ = 0;
    EmergencyKeyRelease emergency_;
};

}  // namespace teskalo
