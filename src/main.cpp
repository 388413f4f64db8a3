// teskalo: a contest logger with a CW keyer for the terminal.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/context.h"
#include "core/entry_loop.h"
#include "core/startup.h"
#include "keyer/key_port.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"
#include "platform/alsa_speaker.h"
#include "platform/device_port_registers.h"
#include "platform/runtime_error.h"
#include "platform/terminal.h"

namespace {

// The version of the title line, "3.4" and a sharp s, written as UTF-8 for the terminal.
constexpr const char* kVersion = "3.4\xC3\x9F";

void PrintUsage() {
    std::puts(
        "Usage: teskalo [LOGNAME]\n"
        "A contest logger for VHF, UHF and microwave contests with a CW keyer.\n"
        "LOGNAME (at most 8 characters) names the files of the log: LOGNAME.PAR,\n"
        "LOGNAME.144 and so on, in the current directory. Without it, it is asked for.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Key ports: TESKALO_COM1..TESKALO_COM4 and TESKALO_LPT1..TESKALO_LPT3 name the\n"
        "device of a port slot (a serial device, a parallel port, trace:FILE or none).");
}

// The same checks as a name typed at the prompt. The whole argument is checked
// before it is cut to eight characters, so nothing after them slips through.
std::optional<std::string> CheckedLogName(const std::string& arg) {
    for (char c : arg)
        if (c != ' ' && teskalo::CleanLogName(std::string(1, c)).empty()) return {};
    std::string name = teskalo::CleanLogName(arg);
    if (name.empty()) return {};
    return name;
}

// The way out after a failure or a signal: key line up, ticks stopped, terminal restored.
void Release(teskalo::Context& ctx, teskalo::Terminal& terminal) {
    try {
        teskalo::AbortSending(ctx);
        teskalo::ReleasePortAtQuit(ctx);
    } catch (...) {
    }
    teskalo::RemoveTicks(ctx);
    terminal.Stop();
}

int Run(const std::optional<std::string>& logName) {
    teskalo::ScreenArray screen;
    teskalo::Console console(screen);
    teskalo::Terminal terminal(screen, console);
    teskalo::TerminalKeyboard keyboard(terminal);
    teskalo::SystemTimeSource time;
    teskalo::ProgramClock clock(time);
    teskalo::Files files(".");
    // The key port devices and the sidetone outlive the context and its tick thread.
    teskalo::DevicePortRegisters portRegisters;
    teskalo::AlsaSpeaker speaker;
    teskalo::Context ctx(console, keyboard, clock, files);
    ctx.Registers = &portRegisters;
    ctx.Tone = &speaker;
    ctx.ScreenWritten = &terminal.ScreenWritten();
    ctx.Ports.Slots = teskalo::DiscoverPorts(teskalo::SystemPortEnvironment());

    terminal.Start();
    try {
        teskalo::StartUp(ctx, logName);
        teskalo::RunEntryLoop(ctx);
    } catch (const teskalo::ProgramExit& done) {
        terminal.Stop();
        return done.Code;
    } catch (const teskalo::RuntimeError& e) {
        Release(ctx, terminal);
        std::fprintf(stderr, "Runtime error %d: %s %s: %s\n", e.Code(), e.Operation().c_str(),
                     e.File().c_str(), e.Reason().c_str());
        return 1;
    } catch (const teskalo::SignalExit& s) {
        Release(ctx, terminal);
        return 128 + s.Signal;
    } catch (const std::exception& e) {
        Release(ctx, terminal);
        std::fprintf(stderr, "teskalo: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> logName;
    if (argc > 1) {
        std::string arg = argv[1];
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg == "--version") {
            std::printf("teskalo %s\n", kVersion);
            return 0;
        }
        logName = CheckedLogName(arg);
        if (!logName) {
            std::fprintf(stderr,
                         "teskalo: refused log name '%s': use letters and digits only, no path "
                         "and none of ( ) * + , . / : ; < = > ? [ \\ ]\n",
                         arg.c_str());
            return 2;
        }
    }
    return Run(logName);
}
