#pragma once
// The last things a crashing process does. A fault (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGSYS), an abort (SIGABRT, std::terminate) or a trap (SIGTRAP)
// leaves no way back into the program: its state may be torn. Before the
// process dies, the crash handler runs a few emergency actions that need
// nothing of that state (the key line released, the terminal's modes
// restored), each async-signal-safe, and then lets the signal take its
// default action, so that the core dump and the exit status are those of the
// crash. No file is written and nothing is allocated there.
//
// Also here: SIGPIPE, which the program never wants (a write to a closed
// socket then fails with EPIPE where it is made).

#include <signal.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>

namespace teskalo {

// One emergency action: `Run(Self)`, async-signal-safe, idempotent, never
// throwing. The object behind Self must outlive the CrashHandler.
struct EmergencyAction {
    void (*Run)(const void* self) = nullptr;
    const void* Self = nullptr;
};

class CrashHandler {
  public:
    static constexpr size_t kMaxActions = 4;

    // Installs the handlers for the crash signals and std::terminate; they run
    // `actions` in order. Only one CrashHandler may be installed at a time
    // (std::logic_error otherwise).
    explicit CrashHandler(std::array<EmergencyAction, kMaxActions> actions);
    // Puts back the handlers that were there before.
    ~CrashHandler();
    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

    // The signals the handler takes.
    static constexpr std::array<int, 7> kCrashSignals{SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                                      SIGSYS,  SIGABRT, SIGTRAP};

  private:
    static void OnCrashSignal(int signal, siginfo_t* info, void* context);
    [[noreturn]] static void OnTerminate();
    void RunActionsOnce() const;
    void DieBy(int signal) const;

    std::array<EmergencyAction, kMaxActions> actions_;
    // 0: not begun, 1: running, 2: done. The first crash runs the actions;
    // another thread crashing meanwhile waits for them before it dies.
    mutable std::atomic<int> stage_{0};
    std::array<struct sigaction, kCrashSignals.size()> previous_{};
    std::terminate_handler previousTerminate_ = nullptr;
    std::unique_ptr<char[]> altStack_;  // a stack overflow is a crash too
    stack_t previousAltStack_{};
};

// SIGPIPE ignored for the rest of the run.
void IgnoreBrokenPipeSignal();

}  // namespace teskalo
