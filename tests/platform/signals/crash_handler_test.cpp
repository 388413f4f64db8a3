#include "platform/signals/crash_handler.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace teskalo::test {
namespace {

// The address and thread sanitizers report a fault (SIGSEGV, SIGBUS, SIGFPE)
// with a handler of their own, which the crash handler hands the signal on to.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerReportsFaults = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizerReportsFaults = true;
#else
constexpr bool kSanitizerReportsFaults = false;
#endif
#else
constexpr bool kSanitizerReportsFaults = false;
#endif

// An emergency action that writes its letter to a pipe.
struct Marker {
    int Fd;
    char Letter;
    static void Run(const void* self) {
        const auto* m = static_cast<const Marker*>(self);
        if (write(m->Fd, &m->Letter, 1) < 0) _exit(99);
    }
};

struct Death {
    int Status = 0;
    std::string Written;  // what the child's actions wrote
};

// Runs `crash` in a child with a CrashHandler of two actions installed.
template <typename Crash>
Death InChild(Crash crash, void (*before)() = nullptr) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (before) before();
        const Marker key{fds[1], 'K'}, term{fds[1], 'T'};
        const CrashHandler handler({{{Marker::Run, &key}, {Marker::Run, &term}}});
        crash();
        _exit(0);  // survived: the test fails on the status
    }
    close(fds[1]);
    Death d;
    char buf[16];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) d.Written.append(buf, n);
    close(fds[0]);
    waitpid(pid, &d.Status, 0);
    return d;
}

[[noreturn]] void Fault() {
    // A page the process may not touch: a real fault, not a raised signal.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
    std::abort();
}

[[noreturn]] void UncaughtInThread() {
    std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
    std::abort();
}

// The actions run once, in order, and the process dies by the signal (so the
// core dump and the status stay), also when the terminate handler came first.
TEST(CrashHandler, RunsTheActionsThenDiesByTheSignal) {
    struct Case {
        const char* Name;
        void (*Crash)();
        int Signal;
    };
    const std::vector<Case> cases = {
        {"raised SIGSEGV", [] { raise(SIGSEGV); }, SIGSEGV},
        {"real fault", Fault, SIGSEGV},
        {"abort", [] { std::abort(); }, SIGABRT},
        {"uncaught exception", UncaughtInThread, SIGABRT},
        {"SIGTRAP", [] { raise(SIGTRAP); }, SIGTRAP},
        {"SIGFPE", [] { raise(SIGFPE); }, SIGFPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Death d = InChild(c.Crash);
        EXPECT_EQ(d.Written, "KT");
        // The sanitizer's report comes after the actions, and exits.
        const bool reported = c.Signal == SIGSEGV || c.Signal == SIGBUS || c.Signal == SIGFPE;
        if (kSanitizerReportsFaults && reported) {
            EXPECT_TRUE(WIFEXITED(d.Status) && WEXITSTATUS(d.Status) != 0) << d.Status;
            continue;
        }
        ASSERT_TRUE(WIFSIGNALED(d.Status)) << d.Status;
        EXPECT_EQ(WTERMSIG(d.Status), c.Signal);
    }
}

// A handler that was there before (a sanitizer's report) still gets the signal.
TEST(CrashHandler, TheHandlerThereBeforeTakesTheSignalAfterTheActions) {
    const Death d = InChild([] { raise(SIGBUS); },
                            [] {
                                struct sigaction before {};
                                before.sa_handler = [](int) { _exit(42); };
                                sigaction(SIGBUS, &before, nullptr);
                            });
    EXPECT_EQ(d.Written, "KT");
    ASSERT_TRUE(WIFEXITED(d.Status)) << d.Status;
    EXPECT_EQ(WEXITSTATUS(d.Status), 42);
}

TEST(CrashHandler, GoneItLeavesTheSignalsAsTheyWere) {
    struct sigaction before {
    }, after{};
    sigaction(SIGSEGV, nullptr, &before);
    {
        const CrashHandler handler({});
        EXPECT_THROW(CrashHandler({}), std::logic_error);
    }
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace teskalo::test
