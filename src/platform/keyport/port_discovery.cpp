// Port discovery: which Linux devices stand behind the COM and LPT slots.
//
// Without TESKALO_COMn / TESKALO_LPTn the slots fill from the devices found:
// /dev/ttyS* that have a UART, then /dev/ttyUSB*, then /dev/ttyACM*, each group
// in numeric order, become COM1..COM4; /dev/parport* become LPT1..LPT3. When
// any variable is set only the slots named exist. A slot between named ones
// that is left out (or "none") keeps its place: its device is empty and its
// base 0, and ComCount / LptCount reach the highest slot that has a device, so
// COM2 named alone stays COM2.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyport/port_slots.h"

namespace teskalo {
namespace {

constexpr int kComSlots = 4, kLptSlots = 3;

struct FoundDevice {
    int Group;  // order of the name families
    long Number;
    std::string Path;
    bool operator<(const FoundDevice& o) const {
        return Group != o.Group ? Group < o.Group : Number < o.Number;
    }
};

// The number after `prefix` when `name` is prefix + digits only.
std::optional<long> DeviceNumber(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(digits);
}

// Devices in `dir` named after one of `prefixes`, ordered by family, then number.
std::vector<std::string> FindDevices(const std::string& dir,
                                     const std::vector<std::string>& prefixes,
                                     const std::function<bool(const std::string&)>& accept) {
    std::vector<FoundDevice> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        for (size_t g = 0; g < prefixes.size(); ++g) {
            std::optional<long> n = DeviceNumber(name, prefixes[g]);
            if (!n) continue;
            std::string path = (std::filesystem::path(dir) / name).string();
            if (accept(path)) found.push_back({static_cast<int>(g), *n, path});
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const FoundDevice& d : found) paths.push_back(d.Path);
    return paths;
}

bool AnyOverride(const PortEnvironment& env) {
    for (int i = 1; i <= kComSlots; ++i)
        if (env.GetEnv(("TESKALO_COM" + std::to_string(i)).c_str())) return true;
    for (int i = 1; i <= kLptSlots; ++i)
        if (env.GetEnv(("TESKALO_LPT" + std::to_string(i)).c_str())) return true;
    return false;
}

// The device a variable names: empty when unset, empty or "none".
std::string OverrideDevice(const PortEnvironment& env, const std::string& name) {
    const char* value = env.GetEnv(name.c_str());
    if (!value || std::string(value) == "none") return {};
    return value;
}

void FillCom(PortSlots& slots, int index, const std::string& device) {
    slots.ComDevice[index] = device;
    slots.ComBase[index] = kComBaseAddress[index];
    slots.ComCount = static_cast<uint8_t>(index + 1);
}

void FillLpt(PortSlots& slots, int index, const std::string& device) {
    slots.LptDevice[index] = device;
    slots.LptBase[index] = kLptBaseAddress[index];
    slots.LptCount = static_cast<uint8_t>(index + 1);
}

PortSlots SlotsFromEnvironment(const PortEnvironment& env) {
    PortSlots slots;
    for (int i = 0; i < kComSlots; ++i) {
        std::string device = OverrideDevice(env, "TESKALO_COM" + std::to_string(i + 1));
        if (!device.empty()) FillCom(slots, i, device);
    }
    for (int i = 0; i < kLptSlots; ++i) {
        std::string device = OverrideDevice(env, "TESKALO_LPT" + std::to_string(i + 1));
        if (!device.empty()) FillLpt(slots, i, device);
    }
    return slots;
}

PortSlots SlotsFromDevices(const PortEnvironment& env) {
    PortSlots slots;
    auto serial = [&env](const std::string& path) {
        bool uartFamily = std::filesystem::path(path).filename().string().starts_with("ttyS");
        return !uartFamily || (env.HasUart && env.HasUart(path));
    };
    std::vector<std::string> com =
        FindDevices(env.DevDirectory, {"ttyS", "ttyUSB", "ttyACM"}, serial);
    for (int i = 0; i < kComSlots && i < static_cast<int>(com.size()); ++i)
        FillCom(slots, i, com[i]);
    std::vector<std::string> lpt =
        FindDevices(env.DevDirectory, {"parport"}, [](const std::string&) { return true; });
    for (int i = 0; i < kLptSlots && i < static_cast<int>(lpt.size()); ++i)
        FillLpt(slots, i, lpt[i]);
    return slots;
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// True when `name` is one of the kernel's active consoles: keying DTR there
// would disturb the machine's own console, so it is never offered as a port.
bool IsSystemConsole(const std::string& name) {
    std::string active = ReadFirstLine("/sys/class/tty/console/active");
    size_t pos = 0;
    while (pos < active.size()) {
        size_t end = active.find(' ', pos);
        if (end == std::string::npos) end = active.size();
        if (active.compare(pos, end - pos, name) == 0) return true;
        pos = end + 1;
    }
    return false;
}

// A ttyS device has a UART when the kernel reports a known port type for it
// (0 is PORT_UNKNOWN). Read from sysfs so the device itself is never opened.
bool SystemHasUart(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    std::string type = ReadFirstLine("/sys/class/tty/" + name + "/type");
    if (type.empty() || type == "0") return false;
    return !IsSystemConsole(name);
}

}  // namespace

PortEnvironment SystemPortEnvironment() {
    PortEnvironment env;
    env.GetEnv = [](const char* name) -> const char* { return std::getenv(name); };
    env.DevDirectory = "/dev";
    env.HasUart = SystemHasUart;
    return env;
}

PortSlots DiscoverPorts(const PortEnvironment& env) {
    if (env.GetEnv && AnyOverride(env)) return SlotsFromEnvironment(env);
    return SlotsFromDevices(env);
}

}  // namespace teskalo
