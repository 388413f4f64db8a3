#pragma once
// What a crashing process needs to put the key line up without the program:
// per open port its descriptor, kind and last register value, kept by the
// port registers as they open, write and close, and read by the crash
// handler (a signal handler, which can reach nothing else and may take no
// lock). Every field is a lock-free atomic; Release uses async-signal-safe
// calls only.

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/keyport/port_registers.h"

namespace teskalo {

class EmergencyKeyRelease {
  public:
    static constexpr size_t kEntries = 8;

    // Port `index` is open on `fd`. `startMicros`: the trace's time origin.
    void Arm(size_t index, int fd, PortKind kind, bool trace, uint8_t value, int64_t startMicros);
    // The register value now (called on every change, from the tick).
    void Note(size_t index, uint8_t value);
    // Before the port's descriptor is closed.
    void Disarm(size_t index);

    // Every open port's key line up, as the end of a run leaves it: a serial
    // port's DTR and RTS cleared (TIOCMBIC), a parallel port's select input
    // set with strobe and auto feed cleared and its data lines at 0, a trace
    // device's changed lines recorded ("DTR 0" first, as a serial port's key
    // line goes first). Async-signal-safe; a second call changes nothing.
    void Release() const noexcept;
    // True once Release ran: the port registers key nothing more, and a change
    // that raced with the release is released again.
    bool Latched() const { return latched_.load(); }
    // For the crash handler's table of actions.
    static void Run(const void* self) { static_cast<const EmergencyKeyRelease*>(self)->Release(); }

  private:
    struct Entry {
        std::atomic<int> Fd{-1};
        std::atomic<uint8_t> Kind{0};
        std::atomic<bool> Trace{false};
        std::atomic<uint8_t> Value{0};
        std::atomic<int64_t> StartMicros{0};
    };
    static_assert(std::atomic<int>::is_always_lock_free &&
                  std::atomic<int64_t>::is_always_lock_free &&
                  std::atomic<uint8_t>::is_always_lock_free);
    void ReleaseEntry(Entry& e) const noexcept;

    // Mutable: Release marks what it released, so a second crash writes no second record.
    mutable std::array<Entry, kEntries> entries_;
    mutable std::atomic<bool> latched_{false};
};

// The register value that has the key line up, as a quit leaves it.
uint8_t ReleasedRegisterValue(PortKind kind, uint8_t value);

}  // namespace teskalo
