#pragma once
// The key port's registers at their PC I/O addresses: the modem control
// register of a serial port (base + 4) and the control register of a parallel
// port (base + 2). Writing a register performs the device operation behind
// it; reading gives the value last written. The keyer changes single bits by
// read-modify-write, leaving the other bits as they are.

#include <cstdint>
#include <string>

namespace teskalo {

enum class PortKind : uint8_t { None, Serial, Parallel };

// Bits of the serial modem control register.
inline constexpr int kDtrBit = 0, kRtsBit = 1, kOut2Bit = 3;
// Bits of the parallel control register (the port inverts strobe, auto feed and select input).
inline constexpr int kStrobeBit = 0, kAutoFeedBit = 1, kSelectBit = 3;

class PortRegisters {
  public:
    virtual ~PortRegisters() = default;
    // Opens `device` behind the register at `address`. Returns an empty text
    // when it is open, otherwise the reason; the register then only remembers
    // its value. Opening an address that is already open changes nothing.
    virtual std::string Open(uint16_t address, PortKind kind, const std::string& device) = 0;
    // Closes the device behind `address`; nothing happens when none is open.
    virtual void Close(uint16_t address) = 0;
    // Called on every keyer step: no allocation, no waiting.
    virtual uint8_t Read(uint16_t address) = 0;
    virtual void Write(uint16_t address, uint8_t value) = 0;
};

// No port at all: reads give 0, writes are dropped.
class NullPortRegisters : public PortRegisters {
  public:
    static NullPortRegisters& Instance();
    std::string Open(uint16_t, PortKind, const std::string&) override { return "no port device"; }
    void Close(uint16_t) override {}
    uint8_t Read(uint16_t) override { return 0; }
    void Write(uint16_t, uint8_t) override {}
};

// Read-modify-write of one bit.
void SetRegisterBit(PortRegisters& regs, uint16_t address, int bit);
void ClearRegisterBit(PortRegisters& regs, uint16_t address, int bit);
bool RegisterBit(PortRegisters& regs, uint16_t address, int bit);

}  // namespace teskalo
