#pragma once
// The machine's serial and parallel ports as the program numbers them: COM1..COM4
// and LPT1..LPT3 slots with their PC base addresses, each backed by a Linux
// device (or a trace file) when it exists.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace teskalo {

inline constexpr std::array<uint16_t, 4> kComBaseAddress{0x3F8, 0x2F8, 0x3E8, 0x2E8};
inline constexpr std::array<uint16_t, 3> kLptBaseAddress{0x378, 0x278, 0x3BC};

struct PortSlots {
    // Device of each slot; empty when the slot does not exist. Slots fill from 1
    // upwards, so ComCount slots 1..ComCount exist, except that TESKALO_COMn /
    // TESKALO_LPTn may leave a gap below the highest named slot: such a slot has
    // an empty device and base 0 and must be treated as missing.
    std::array<std::string, 4> ComDevice;
    std::array<std::string, 4> LptDevice;
    uint8_t ComCount = 0;
    uint8_t LptCount = 0;
    std::array<uint16_t, 4> ComBase{};  // 0 beyond ComCount
    std::array<uint16_t, 4> LptBase{};  // 0 beyond LptCount
};

// Where discovery looks: environment lookup and the device directory, so tests
// can give their own.
struct PortEnvironment {
    std::function<const char*(const char*)> GetEnv;
    std::string DevDirectory = "/dev";
    // True when a /dev/ttyS* device has a UART behind it (not asked for USB/ACM devices).
    std::function<bool(const std::string& path)> HasUart;
};

PortEnvironment SystemPortEnvironment();
PortSlots DiscoverPorts(const PortEnvironment& env);

}  // namespace teskalo
