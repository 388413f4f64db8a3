// The terminal's key wait and its clock writes, on a real pseudo-terminal: a
// child process takes the pty's slave side as its terminal, the test reads the
// master side as the terminal emulator would.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/term/console.h"
#include "platform/term/screen_array.h"
#include "platform/term/terminal.h"

namespace teskalo {
namespace {

using namespace std::chrono_literals;

struct Done {};

struct ChildRun {
    int ExitCode = -1;
    std::string Output;  // every byte the child wrote to its terminal
};

// Runs `body` in a child on a fresh 80 x 25 pty and returns its exit code (the
// body's result) and output. A child that does not end within 20 s is killed.
ChildRun RunOnPty(const std::function<int(Terminal&, TerminalKeyboard&, ScreenArray&)>& body) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        try {
            ScreenArray screen;
            Console console(screen);
            Terminal terminal(screen, console);
            TerminalKeyboard keyboard(terminal);
            terminal.Start();
            // Left before Stop: the output ends with what the body wrote last.
            _exit(body(terminal, keyboard, screen));
        } catch (...) {
            _exit(98);
        }
    }
    ChildRun run;
    if (pid < 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
        if (poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO: the child has gone
        run.Output.append(buffer, static_cast<size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The wait hook counts its calls; the key wait is left by throwing from it.
int WaitUntilDone(TerminalKeyboard& keyboard) {
    try {
        keyboard.Read();
    } catch (const Done&) {
        return 0;
    }
    return 97;
}

TEST(TerminalWait, IdleWaitSleepsUntilAnotherThreadWakesIt) {
    const ChildRun run = RunOnPty([](Terminal& terminal, TerminalKeyboard& keyboard, ScreenArray&) {
        std::atomic<bool> woken{false};
        int callsBefore = 0;
        keyboard.SetWaitHook([&](std::chrono::milliseconds) {
            if (woken) throw Done{};
            ++callsBefore;
        });
        std::thread waker([&] {
            std::this_thread::sleep_for(1s);
            woken = true;
            terminal.Wake().Signal();
        });
        const int code = WaitUntilDone(keyboard);
        waker.join();
        // A wait that looked every 100 ms would have called the hook ten times;
        // a few calls come from the first screen going out.
        return code != 0 ? code : callsBefore <= 4 ? 0 : 10 + callsBefore;
    });
    EXPECT_EQ(run.ExitCode, 0);
}

TEST(TerminalWait, WaitHookAsksForPeriodicWakes) {
    const ChildRun run = RunOnPty([](Terminal&, TerminalKeyboard& keyboard, ScreenArray&) {
        int calls = 0;
        keyboard.SetWaitHook(
            [&](std::chrono::milliseconds) {
                if (++calls == 10) throw Done{};
            },
            20ms);
        return WaitUntilDone(keyboard);
    });
    EXPECT_EQ(run.ExitCode, 0);
}

// The clock's second: the first change of a run goes out through the library
// with its colour; from then on the terminal rests in that colour and a change
// is the cursor saved, moved, the character and the cursor restored.
TEST(TerminalWait, ClockChangeIsWrittenInPlaceInItsRestingColour) {
    const ChildRun run = RunOnPty([](Terminal& terminal, TerminalKeyboard&, ScreenArray& screen) {
        constexpr uint8_t kClockAttr = 0x1F;
        screen.Set(70, 0, {'1', kClockAttr});
        screen.Set(71, 0, {'2', kClockAttr});
        terminal.Refresh();
        screen.SetChar(71, 0, '3');
        terminal.Refresh();
        screen.SetChar(71, 0, '4');
        terminal.Refresh();
        return 0;
    });
    ASSERT_EQ(run.ExitCode, 0);
    const std::string inPlace =
        "\x1b"
        "7\x1b[1;72H4\x1b"
        "8";
    ASSERT_GE(run.Output.size(), inPlace.size());
    EXPECT_EQ(run.Output.substr(run.Output.size() - inPlace.size()), inPlace);
}

}  // namespace
}  // namespace teskalo
