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
using PtyBody = std::function<int(Terminal&, TerminalKeyboard&, ScreenArray&, Console&)>;

ChildRun RunOnPty(const PtyBody& body, const char* term = "xterm-256color") {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        try {
            ScreenArray screen;
            Console console(screen);
            Terminal terminal(screen, console);
            TerminalKeyboard keyboard(terminal);
            terminal.Start();
            // Left before Stop: the output ends with what the body wrote last.
            _exit(body(terminal, keyboard, screen, console));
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
    const ChildRun run =
        RunOnPty([](Terminal& terminal, TerminalKeyboard& keyboard, ScreenArray&, Console&) {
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
    const ChildRun run =
        RunOnPty([](Terminal&, TerminalKeyboard& keyboard, ScreenArray&, Console&) {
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

// The bytes a body's last refresh sent: the body writes a marker cell far
// from everything, refreshes, and makes its change after it.
std::string AfterMarker(const std::string& output) {
    const size_t at = output.rfind('#');
    return at == std::string::npos ? output : output.substr(at + 1);
}

// The clock's second away from the cursor (the entry row below it): the
// colour goes before the cursor is saved, so the terminal stays in it; from
// then on a change is the cursor saved, moved, the digit and restored.
TEST(TerminalOutputBytes, ClockChangeIsWrittenInPlaceInItsRestingColour) {
    const ChildRun run =
        RunOnPty([](Terminal& terminal, TerminalKeyboard&, ScreenArray& screen, Console& console) {
            constexpr uint8_t kClockAttr = 0x1F;
            console.GotoXY(20, 10);
            screen.Set(70, 0, {'1', kClockAttr});
            screen.Set(71, 0, {'2', kClockAttr});
            terminal.Refresh();
            screen.SetChar(71, 0, '3');
            terminal.Refresh();
            screen.Set(0, 20, {'#', kClockAttr});
            terminal.Refresh();
            screen.SetChar(71, 0, '4');
            terminal.Refresh();
            return 0;
        });
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(AfterMarker(run.Output),
              "\x1b"
              "8"  // the marker went in place too: its restore
              "\x1b"
              "7\x1b[1;72H4\x1b"
              "8");
}

// A character typed where the cursor stands, in the colour the terminal is
// in, is that character alone; cells written again with what they hold (the
// rig's header five times a second) send nothing.
TEST(TerminalOutputBytes, TypingIsTheCharacterAloneAndRewritingTheSameIsNothing) {
    const ChildRun run =
        RunOnPty([](Terminal& terminal, TerminalKeyboard&, ScreenArray& screen, Console& console) {
            constexpr uint8_t kEntryAttr = 0x2F;
            console.GotoXY(20, 10);
            terminal.Refresh();
            screen.Set(19, 9, {'#', kEntryAttr});
            console.GotoXY(21, 10);
            terminal.Refresh();
            screen.Set(20, 9, {'A', kEntryAttr});
            console.GotoXY(22, 10);
            terminal.Refresh();
            for (int col = 40; col < 60; ++col) screen.Set(col, 1, screen.Get(col, 1));
            screen.Set(19, 9, {'#', kEntryAttr});
            terminal.Refresh();
            return 0;
        });
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(AfterMarker(run.Output), "A");
}

// Terminals whose strings carry padding ("$<2>" in vt100's): the padding is
// the library's to carry out, never text on the screen.
TEST(TerminalOutputBytes, PaddingIsNeverWrittenAsText) {
    for (const char* term : {"vt100", "vt102", "vt220", "linux"}) {
        SCOPED_TRACE(term);
        const ChildRun run = RunOnPty(
            [](Terminal& terminal, TerminalKeyboard&, ScreenArray& screen, Console& console) {
                const uint8_t attrs[] = {0x07, 0x4F, 0x2F, 0x1E, 0x70, 0x8C};
                for (int i = 0; i < 6; ++i) screen.Set(10 + i, 5, {'A', attrs[i]});
                screen.Set(30, 5, {205, 0x1F});  // a frame's double line
                console.GotoXY(5, 10);
                terminal.Refresh();
                screen.Set(72, 0, {'7', 0x3F});
                terminal.Refresh();
                screen.Set(11, 5, {'B', 0x07});
                console.GotoXY(9, 12);
                terminal.Refresh();
                terminal.Stop();
                return 0;
            },
            term);
        ASSERT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Output.find("$<"), std::string::npos);
    }
}

}  // namespace
}  // namespace teskalo
