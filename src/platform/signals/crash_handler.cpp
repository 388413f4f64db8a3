#include "platform/signals/crash_handler.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <stdexcept>

namespace teskalo {
namespace {

// A signal handler gets no argument, so it reaches the installed CrashHandler
// (owned by the program's top level, which registers it once) through this
// pointer. Set when it is installed, cleared when it goes; nothing else.
std::atomic<const CrashHandler*> gInstalled{nullptr};
static_assert(std::atomic<const CrashHandler*>::is_always_lock_free);

// Room for the handler when the crash is a stack overflow.
constexpr size_t kAltStackBytes = 64 * 1024;
// How long a second crashing thread waits for the first one's actions.
constexpr int kWaitForOtherCrashMs = 200;

bool IsHandler(const struct sigaction& action) {
    if (action.sa_flags & SA_SIGINFO) return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

}  // namespace

CrashHandler::CrashHandler(std::array<EmergencyAction, kMaxActions> actions) : actions_(actions) {
    const CrashHandler* none = nullptr;
    if (!gInstalled.compare_exchange_strong(none, this))
        throw std::logic_error("a crash handler is installed already");
    // A stack of its own for this thread, unless one is set (a sanitizer sets its own).
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        altStack_ = std::make_unique<char[]>(kAltStackBytes);
        stack_t mine{};
        mine.ss_sp = altStack_.get();
        mine.ss_size = kAltStackBytes;
        previousAltStack_ = current;
        if (sigaltstack(&mine, nullptr) != 0) altStack_.reset();
    }
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Nothing may interrupt the release: every other signal waits.
    sigfillset(&action.sa_mask);
    for (size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &action, &previous_[i]);
    previousTerminate_ = std::set_terminate(OnTerminate);
}

CrashHandler::~CrashHandler() {
    std::set_terminate(previousTerminate_);
    for (size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &previous_[i], nullptr);
    if (altStack_) sigaltstack(&previousAltStack_, nullptr);
    gInstalled.store(nullptr);
}

void CrashHandler::RunActionsOnce() const {
    int expected = 0;
    if (stage_.compare_exchange_strong(expected, 1)) {
        for (const EmergencyAction& a : actions_)
            if (a.Run) a.Run(a.Self);
        stage_.store(2);
        return;
    }
    // Another thread crashed first (the same thread cannot: every signal is
    // blocked in the handler): its release must not be cut short.
    const timespec millisecond{0, 1000000};
    for (int i = 0; i < kWaitForOtherCrashMs && stage_.load() == 1; ++i)
        nanosleep(&millisecond, nullptr);
}

// The handler that was there before takes the signal when it was a handler (a
// sanitizer's report); otherwise the default action. The signal is blocked
// while this runs: raised now, it is taken as soon as the handler returns,
// in the context of the crash, so the core shows where it happened.
void CrashHandler::DieBy(int signal) const {
    struct sigaction then {};
    then.sa_handler = SIG_DFL;
    sigemptyset(&then.sa_mask);
    for (size_t i = 0; i < kCrashSignals.size(); ++i)
        if (kCrashSignals[i] == signal && IsHandler(previous_[i])) then = previous_[i];
    sigaction(signal, &then, nullptr);
    raise(signal);
}

void CrashHandler::OnCrashSignal(int signal, siginfo_t*, void*) {
    const int savedErrno = errno;
    const CrashHandler* handler = gInstalled.load();
    if (handler) {
        handler->RunActionsOnce();
        handler->DieBy(signal);
    } else {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
        raise(signal);
    }
    errno = savedErrno;
}

// An exception nobody caught (a thread's, or one through noexcept): the same
// release, then the terminate handler that was there (it names the exception)
// or abort, whose SIGABRT finds the actions done.
void CrashHandler::OnTerminate() {
    const CrashHandler* handler = gInstalled.load();
    std::terminate_handler then = nullptr;
    if (handler) {
        handler->RunActionsOnce();
        then = handler->previousTerminate_;
    }
    if (then && then != OnTerminate) then();
    std::abort();
}

void IgnoreBrokenPipeSignal() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace teskalo
