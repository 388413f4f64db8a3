// teskalo: a contest logger with a CW keyer for the terminal.

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/confirm_quit.h"
#include "app/eight_bit_alt.h"
#include "app/entry_loop.h"
#include "app/output_stall.h"
#include "app/startup.h"
#include "app/stop_threads.h"
#include "app/voice_keys.h"
#include "keyer/send_queue.h"
#include "model/context.h"
#include "model/version.h"
#include "platform/files/files.h"
#include "platform/files/log_lock.h"
#include "platform/files/runtime_error.h"
#include "platform/hamlib/hamlib_config.h"
#include "platform/keyport/alsa_speaker.h"
#include "platform/keyport/device_port_registers.h"
#include "platform/keyport/voice_player.h"
#include "platform/keyport/voice_recorder.h"
#include "platform/signals/crash_handler.h"
#include "platform/term/terminal.h"
#include "platform/term/terminal_check.h"
#include "platform/text/printable_text.h"

namespace {

// Exit statuses: a wrong command line (as sysexits' EX_USAGE), no terminal, log in use.
constexpr int kExitUsage = 64;
constexpr int kExitNoTerminal = 1;
constexpr int kExitLogInUse = 1;
constexpr int kExitBadLogName = 2;

void PrintUsage(FILE* to) {
    std::fputs(
        "Usage: teskalo [LOGNAME]\n"
        "A contest logger for VHF, UHF and microwave contests with a CW keyer.\n"
        "LOGNAME (at most 8 characters) names the files of the log: LOGNAME.PAR,\n"
        "LOGNAME.144 and so on, in the current directory. Without it, it is asked for.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Esc or Ctrl-G stops the CW being sent. The terminal must be at least 80 x 25.\n"
        "\n"
        "Key ports: TESKALO_COM1..TESKALO_COM4 and TESKALO_LPT1..TESKALO_LPT3 name the\n"
        "device of a port slot (a serial device, a parallel port, trace:FILE or none).\n"
        "Rig and rotator: TESKALO_RIG and TESKALO_ROTATOR = MODEL[:DEVICE], a hamlib\n"
        "model number and a serial device or host:port (2:localhost:4532 for rigctld).\n"
        "TESKALO_META8=1: the terminal's Alt sets the eighth bit (xterm's default).\n"
        "Voice keyer (a folder VOICE beside the log): TESKALO_PTT=RTS|DTR, the key port's\n"
        "line for PTT, or CAT, the rig's (TESKALO_RIG); TESKALO_PTT_LEAD, TESKALO_PTT_TAIL\n"
        "in ms (50, 20);\n"
        "TESKALO_VOICE_DEVICE, the ALSA device for the recordings (default).\n"
        "\n"
        "Several positions on one log: TESKALO_NET=nats://HOST:PORT names a NATS server\n"
        "with JetStream, TESKALO_POSITION=NAME this position (default: the host name).\n",
        to);
}

// What the command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action What = Action::Run;
    std::optional<std::string> LogName;
    std::string Complaint;  // Refuse: what is wrong, ready to print
};

// `teskalo [--help | --version | [--] LOGNAME]`: any other option, and more
// than one name, is refused (an unknown option must not become a log name).
CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> names;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && arg.starts_with("-")) {
            if (arg == "--help" || arg == "-h") return {CommandLine::Action::Help, {}, {}};
            if (arg == "--version") return {CommandLine::Action::Version, {}, {}};
            return {CommandLine::Action::Refuse,
                    {},
                    "unknown option '" + teskalo::PrintableArgument(arg) + "'"};
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() > 1)
        return {CommandLine::Action::Refuse,
                {},
                "one log name only, not also '" + teskalo::PrintableArgument(names[1]) + "'"};
    if (names.empty()) return {};
    return {CommandLine::Action::Run, names.front(), {}};
}

// The program draws a full screen and reads keys: both ends must be a
// terminal. Checked before the terminal is touched or a file is opened.
bool RequireTerminal() {
    const bool in = isatty(STDIN_FILENO), out = isatty(STDOUT_FILENO);
    if (in && out) return true;
    const char* which = !in && !out ? "standard input and output are"
                        : !in       ? "standard input is"
                                    : "standard output is";
    std::fprintf(stderr, "teskalo: %s not a terminal; run teskalo in a terminal\n", which);
    return false;
}

// A second copy on the same log is refused before it touches any file of it.
bool LockLog(teskalo::LogLock& lock, const std::string& logName) {
    if (lock.Acquire(".", logName)) return true;
    std::fprintf(stderr, "teskalo: %s\n", lock.Refusal(logName).c_str());
    return false;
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

// The way out after a failure or a signal: the threads stopped (the key line
// up among them), the terminal restored.
void Release(teskalo::Context& ctx, teskalo::Terminal& terminal) {
    teskalo::StopThreads(ctx);
    terminal.Stop();
}

void TellNotSaved(const std::vector<std::string>& failures) {
    for (const std::string& f : failures)
        std::fprintf(stderr, "teskalo: not saved: %s\n", f.c_str());
}

// An exit signal or a vanished terminal ends the run as a confirmed quit does,
// the files written after the key line is up, the terminal restored after them.
int EndOnSignal(teskalo::Context& ctx, teskalo::Terminal& terminal, int signal) {
    std::vector<std::string> failures;
    try {
        failures = teskalo::Shutdown(ctx);
    } catch (...) {
        failures.emplace_back("the files of the log");
    }
    Release(ctx, terminal);
    TellNotSaved(failures);
    return 128 + signal;
}

// A terminal that cannot show the screen is told in one line before it is touched.
bool TerminalUsable() {
    const std::string problem = teskalo::TerminalProblem(std::getenv("TERM"));
    if (problem.empty()) return true;
    std::fprintf(stderr, "teskalo: %s\n", problem.c_str());
    return false;
}

// Takes the terminal over; false (told) when the terminal library refuses it.
bool StartTerminal(teskalo::Terminal& terminal) {
    try {
        terminal.Start();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "teskalo: %s\n", e.what());
        return false;
    }
}

int Run(const std::optional<std::string>& logName) {
    if (!TerminalUsable()) return 1;
    const teskalo::VoiceSettingsResult voice = teskalo::ReadVoiceSettings(
        [](const char* name) -> const char* { return std::getenv(name); });
    if (!voice.Error.empty()) {
        std::fprintf(stderr, "teskalo: %s\n", voice.Error.c_str());
        return kExitUsage;
    }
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
    teskalo::AlsaVoicePlayer voicePlayer(voice.Settings.Device);
    teskalo::AlsaVoiceRecorder voiceRecorder(voice.Settings.Device);
    teskalo::Context ctx(console, keyboard, clock, files);
    ctx.Registers = &portRegisters;
    ctx.Tone = &speaker;
    // A crash puts the key line up and gives the terminal back; destroyed
    // before the port registers and the terminal it reads.
    const teskalo::CrashHandler crash({{
        {teskalo::EmergencyKeyRelease::Run, &portRegisters.Emergency()},
        {teskalo::EmergencyTerminal::Run, &terminal.Emergency()},
    }});
    ctx.Voice = &voicePlayer;
    ctx.Recorder = &voiceRecorder;
    teskalo::SetUpVoiceKeyer(ctx, voice.Settings);
    ctx.ScreenWritten = &terminal.Wake();
    // The links wake the key wait when they have news instead of being polled.
    ctx.OutsideNews = &terminal.Wake();
    keyboard.SetIdleNewsSignalled(true);
    ctx.Ports.Slots = teskalo::DiscoverPorts(teskalo::SystemPortEnvironment());
    ctx.Links.RigSetting = teskalo::ParseHamlibSetting("TESKALO_RIG", std::getenv("TESKALO_RIG"));
    ctx.Links.RotatorSetting =
        teskalo::ParseHamlibSetting("TESKALO_ROTATOR", std::getenv("TESKALO_ROTATOR"));
    // Esc while the terminal is too small to show the screen.
    keyboard.SetStopHook([&ctx] { teskalo::AbortSending(ctx); });
    // A terminal that takes no output must not leave the CQ loop keying unseen.
    // An Alt key that came with the eighth bit set is told once, on the main
    // screen (a popup would put its cells back over the message).
    keyboard.SetWaitHook([&ctx, &terminal](std::chrono::milliseconds stalled) {
        teskalo::WatchOutputStall(ctx, stalled);
        if (ctx.Popups.Depth() == 0 && terminal.TakeEightBitAltSeen())
            teskalo::TellEightBitAlt(ctx);
    });

    // A stop from the shell must not leave the transmitter keyed while stopped.
    terminal.SetBeforeStop([&ctx] { teskalo::AbortSending(ctx); });
    if (!StartTerminal(terminal)) return 1;
    bool running = false;  // the files are loaded: an exit signal writes them
    try {
        teskalo::StartUp(ctx, logName);
        running = true;
        teskalo::RunEntryLoop(ctx);
    } catch (const teskalo::ProgramExit& done) {
        Release(ctx, terminal);
        for (const std::string& m : done.Messages) std::fprintf(stderr, "%s\n", m.c_str());
        return done.Code;
    } catch (const teskalo::RuntimeError& e) {
        Release(ctx, terminal);
        std::fprintf(stderr, "Runtime error %d: %s %s: %s\n", e.Code(), e.Operation().c_str(),
                     e.File().c_str(), e.Reason().c_str());
        return 1;
    } catch (const teskalo::SignalExit& s) {
        if (!running) {
            Release(ctx, terminal);
            return 128 + s.Signal;
        }
        return EndOnSignal(ctx, terminal, s.Signal);
    } catch (const std::exception& e) {
        Release(ctx, terminal);
        std::fprintf(stderr, "teskalo: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    teskalo::IgnoreFileSizeSignal();
    teskalo::IgnoreBrokenPipeSignal();
    // Messages and the version in the terminal's character set.
    std::setlocale(LC_CTYPE, "");
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.What) {
        case CommandLine::Action::Help:
            PrintUsage(stdout);
            return 0;
        case CommandLine::Action::Version:
            std::printf("teskalo %s\n", teskalo::LocaleText(teskalo::kVersionUnicode).c_str());
            return 0;
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "teskalo: %s\n", line.Complaint.c_str());
            PrintUsage(stderr);
            return kExitUsage;
        case CommandLine::Action::Run:
            break;
    }
    std::optional<std::string> logName;
    if (line.LogName) {
        logName = CheckedLogName(*line.LogName);
        if (!logName) {
            std::fprintf(stderr,
                         "teskalo: refused log name '%s': use letters and digits only, no path "
                         "and none of ( ) * + , . / : ; < = > ? [ \\ ]\n",
                         teskalo::PrintableArgument(*line.LogName).c_str());
            return kExitBadLogName;
        }
    }
    if (!RequireTerminal()) return kExitNoTerminal;
    // Held until the program ends. A name typed at the prompt is locked by start-up.
    teskalo::LogLock lock;
    if (logName && !LockLog(lock, *logName)) return kExitLogInUse;
    return Run(logName);
}
