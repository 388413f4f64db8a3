/*
 * Puts the key lines of open ports up from a signal handler, using only atomics and direct system
 * calls. The port registers fill an entry with Arm, keep its value current with Note and empty it
 * with Disarm. Release sets the latch, then visits each entry and either drives the device or
 * writes trace lines. DevicePortRegisters::Write tests that latch before and after it changes a
 * line, so a write that overlaps the release is released again.
 */
#include "platform/keyport/emergency_key_release.h"

#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <ctime>

namespace teskalo {
namespace {

constexpr uint8_t Bit(int n) {
    return static_cast<uint8_t>(1u << n);
}

struct TracedLine {
    int Bit;
    const char* Name;
};
// The lines a release changes, the key line first.
constexpr std::array<TracedLine, 2> kSerialLines{{{kDtrBit, "DTR"}, {kRtsBit, "RTS"}}};
constexpr std::array<TracedLine, 3> kParallelLines{
    {{kSelectBit, "SELECT"}, {kStrobeBit, "STROBE"}, {kAutoFeedBit, "AUTOFEED"}}};

// "<micros> NAME V\n" without the C library's formatting (not async-signal-safe).
size_t FormatTraceLine(char* out, size_t room, int64_t micros, const char* name, int value) {
    char digits[24];
    size_t n = 0;
    // A negative time counts as 0. Digits come out lowest first, so 120 is stored as "021" and
    // copied backwards; the do-while still gives "0" for zero.
    uint64_t u = micros < 0 ? 0 : static_cast<uint64_t>(micros);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0 && n < sizeof digits);
    size_t len = 0;
    auto put = [&](char c) {
        // Text beyond the room is dropped, and no terminator is added: the caller writes exactly
        // the returned length.
        if (len < room) out[len++] = c;
    };
    while (n > 0) put(digits[--n]);
    put(' ');
    for (const char* p = name; *p; ++p) put(*p);
    put(' ');
    put(static_cast<char>('0' + value));
    put('\n');
    return len;
}

int64_t MonotonicMicrosNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);  // async-signal-safe
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace

// Other bits survive: serial 0x0B becomes 0x08, keeping OUT2, and parallel 0x03 becomes 0x08, with
// select set.
uint8_t ReleasedRegisterValue(PortKind kind, uint8_t value) {
    if (kind == PortKind::Serial)
        return static_cast<uint8_t>(value & ~(Bit(kDtrBit) | Bit(kRtsBit)));
    if (kind == PortKind::Parallel)
        return static_cast<uint8_t>((value | Bit(kSelectBit)) &
                                    ~(Bit(kStrobeBit) | Bit(kAutoFeedBit)));
    return value;
}

void EmergencyKeyRelease::Arm(size_t index, int fd, PortKind kind, bool trace, uint8_t value,
                              int64_t startMicros) {
    if (index >= kEntries) return;
    Entry& e = entries_[index];
    e.Kind.store(static_cast<uint8_t>(kind));
    e.Trace.store(trace);
    e.Value.store(value);
    e.StartMicros.store(startMicros);
    e.Fd.store(fd);  // last: a handler that sees the descriptor sees the rest
}

void EmergencyKeyRelease::Note(size_t index, uint8_t value) {
    if (index < kEntries) entries_[index].Value.store(value, std::memory_order_relaxed);
}

void EmergencyKeyRelease::Disarm(size_t index) {
    // The descriptor alone marks an entry as used, so the stale fields are never read. This must
    // precede the close, or a release could act on a reused descriptor number.
    if (index < kEntries) entries_[index].Fd.store(-1);
}

void EmergencyKeyRelease::Release() const noexcept {
    // Set before the walk, so a write that changes a line after its entry was visited finds the
    // latch and releases again.
    latched_.store(true);
    for (Entry& e : entries_) ReleaseEntry(e);
}

void EmergencyKeyRelease::ReleaseEntry(Entry& e) const noexcept {
    const int fd = e.Fd.load();
    if (fd < 0) return;
    const auto kind = static_cast<PortKind>(e.Kind.load());
    const uint8_t value = e.Value.load();
    const uint8_t released = ReleasedRegisterValue(kind, value);
    // A second release then finds value equal to released, and the trace gets no repeated lines.
    e.Value.store(released);
    if (e.Trace.load()) {
        const int64_t micros = MonotonicMicrosNow() - e.StartMicros.load();
        auto record = [&](const auto& lines) {
            for (const TracedLine& l : lines) {
                // Serial 0x01 against 0x00 differs in bit 0 only, so DTR is recorded and RTS is
                // skipped.
                if (((value ^ released) >> l.Bit & 1u) == 0) continue;
                char line[64];
                const size_t n =
                    FormatTraceLine(line, sizeof line, micros, l.Name, (released >> l.Bit) & 1);
                if (::write(fd, line, n) < 0) continue;  // nothing more can be done for it
            }
        };
        if (kind == PortKind::Serial) record(kSerialLines);
        if (kind == PortKind::Parallel) record(kParallelLines);
        return;
    }
    if (kind == PortKind::Serial) {
        int lines = TIOCM_DTR | TIOCM_RTS;
        ioctl(fd, TIOCMBIC, &lines);
    } else if (kind == PortKind::Parallel) {
        unsigned char control = released;
        ioctl(fd, PPWCONTROL, &control);
        unsigned char data = 0;
        ioctl(fd, PPWDATA, &data);
    }
}

}  // namespace teskalo
