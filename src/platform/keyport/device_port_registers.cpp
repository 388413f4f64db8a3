#include "platform/keyport/device_port_registers.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace teskalo {
namespace {

constexpr std::string_view kTracePrefix = "trace:";

int64_t MonotonicMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

const char* LineName(PortKind kind, int bit) {
    static constexpr std::array<const char*, 8> kSerial{"DTR",  "RTS",   "OUT1",  "OUT2",
                                                        "LOOP", nullptr, nullptr, nullptr};
    static constexpr std::array<const char*, 8> kParallel{"STROBE", "AUTOFEED", "INIT",  "SELECT",
                                                          "IRQEN",  "BIDI",     nullptr, nullptr};
    return kind == PortKind::Serial ? kSerial[static_cast<size_t>(bit)]
                                    : kParallel[static_cast<size_t>(bit)];
}

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Opens a tty for its modem lines only. Linux raises DTR and RTS on open, so
// both are cleared at once: the key is up and RTS shows "0 V".
std::string OpenSerial(const std::string& device, int& fd) {
    fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Reason(device);
    struct stat st {};
    int bits = 0;
    std::string error;
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        error = device + ": not a character device";
    else if (ioctl(fd, TIOCMGET, &bits) != 0)
        error = Reason(device);
    else {
        int lines = TIOCM_DTR | TIOCM_RTS;
        if (ioctl(fd, TIOCMBIC, &lines) != 0) error = Reason(device);
    }
    if (!error.empty()) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

std::string OpenParallel(const std::string& device, int& fd, uint8_t& value) {
    // Not blocking, so that a FIFO named here cannot hang the start.
    fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Reason(device);
    struct stat st {};
    std::string error;
    unsigned char control = 0;
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        error = device + ": not a character device";
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = Reason(device);
    else if (ioctl(fd, PPEXCL) != 0 || ioctl(fd, PPCLAIM) != 0)
        error = Reason(device);
    else if (ioctl(fd, PPRCONTROL, &control) == 0)
        value = control;
    if (!error.empty()) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

// A trace goes to a file or a character device (/dev/null). Anything else is
// refused before it is opened: a FIFO without a reader would block the open,
// one with a reader would block the tick. Opened without blocking all the
// same, so a FIFO put there meanwhile cannot hang the start either.
std::string OpenTrace(const std::string& file, int& fd) {
    struct stat st {};
    const std::string refusal = file + ": not a regular file or character device";
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
        return refusal;
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NONBLOCK | O_CLOEXEC,
                0644);
    if (fd < 0) return Reason(file);
    if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))) {
        ::close(fd);
        fd = -1;
        return refusal;
    }
    return {};
}

}  // namespace

DevicePortRegisters::DevicePortRegisters() : startMicros_(MonotonicMicros()) {}

DevicePortRegisters::~DevicePortRegisters() {
    for (Slot& s : slots_)
        if (s.Address != 0) Close(s.Address);
}

DevicePortRegisters::Slot* DevicePortRegisters::Find(uint16_t address) {
    for (Slot& s : slots_)
        if (s.Address == address && address != 0) return &s;
    return nullptr;
}

std::string DevicePortRegisters::Open(uint16_t address, PortKind kind, const std::string& device) {
    if (Find(address)) return {};
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (s.Address == 0 && !slot) slot = &s;
    if (!slot || address == 0 || kind == PortKind::None) return "no room for another port";
    Slot fresh;
    fresh.Kind = kind;
    std::string error;
    if (device.compare(0, kTracePrefix.size(), kTracePrefix) == 0) {
        error = OpenTrace(device.substr(kTracePrefix.size()), fresh.Fd);
        fresh.Trace = true;
    } else if (kind == PortKind::Serial) {
        error = OpenSerial(device, fresh.Fd);
    } else {
        error = OpenParallel(device, fresh.Fd, fresh.Value);
    }
    if (!error.empty()) return error;
    fresh.Address = address;
    *slot = fresh;
    emergency_.Arm(IndexOf(*slot), slot->Fd, kind, slot->Trace, slot->Value, startMicros_);
    return {};
}

void DevicePortRegisters::Close(uint16_t address) {
    Slot* slot = Find(address);
    if (!slot) return;
    emergency_.Disarm(IndexOf(*slot));
    if (slot->Kind == PortKind::Parallel && !slot->Trace) ioctl(slot->Fd, PPRELEASE);
    ::close(slot->Fd);
    *slot = Slot{};
}

uint8_t DevicePortRegisters::Read(uint16_t address) {
    Slot* slot = Find(address);
    return slot ? slot->Value : 0;
}

void DevicePortRegisters::Write(uint16_t address, uint8_t value) {
    Slot* slot = Find(address);
    // After a crash handler put the key line up, nothing keys it again.
    if (!slot || emergency_.Latched()) return;
    uint8_t changed = static_cast<uint8_t>(slot->Value ^ value);
    slot->Value = value;
    if (changed == 0) return;  // every keyer step writes; only changes reach the device
    emergency_.Note(IndexOf(*slot), value);
    if (slot->Trace)
        Trace(*slot, changed, value);
    else
        Perform(*slot, changed, value);
    // A crash on another thread released the line while this changed it.
    if (emergency_.Latched()) {
        emergency_.Note(IndexOf(*slot), value);
        emergency_.Release();
    }
}

// One write(2) per line from a stack buffer: nothing allocated on the tick.
void DevicePortRegisters::Trace(const Slot& slot, uint8_t changed, uint8_t value) const {
    long long micros = MonotonicMicros() - startMicros_;
    for (int bit = 0; bit < 8; ++bit) {
        const char* name = LineName(slot.Kind, bit);
        if (!((changed >> bit) & 1u) || !name) continue;
        char line[64];
        int n = std::snprintf(line, sizeof line, "%lld %s %d\n", micros, name, (value >> bit) & 1);
        // A trace that cannot be written is lost; the keying goes on.
        if (n > 0 && ::write(slot.Fd, line, static_cast<size_t>(n)) < 0) continue;
    }
}

void DevicePortRegisters::Perform(Slot& slot, uint8_t changed, uint8_t value) {
    if (slot.Kind == PortKind::Parallel) {
        unsigned char control = value;
        ioctl(slot.Fd, PPWCONTROL, &control);
        return;
    }
    auto modemLine = [&](int bit, int line) {
        if (!((changed >> bit) & 1u)) return;
        ioctl(slot.Fd, (value >> bit) & 1u ? TIOCMBIS : TIOCMBIC, &line);
    };
    modemLine(kDtrBit, TIOCM_DTR);
    modemLine(kRtsBit, TIOCM_RTS);
}

}  // namespace teskalo
