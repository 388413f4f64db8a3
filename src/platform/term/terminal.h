#pragma once
// The terminal front end: shows the screen array in the terminal (CP437
// glyphs, the 16 PC colours with blink, the console's cursor and its shape)
// and reads the keyboard from it. The only code that talks to the terminal
// library; nothing of it shows in this header.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/keys/keyboard.h"
#include "platform/keys/type_ahead.h"
#include "platform/term/console.h"
#include "platform/term/emergency_terminal.h"
#include "platform/term/screen_array.h"
#include "platform/ticks/wake_event.h"

namespace teskalo {

// Thrown from the keyboard when an exit signal arrived (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT and every other whose default action ends the process, crashes
// aside: see Terminal::Start), so the
// program can leave by its normal way out (stop the ticks, release the key
// line, Terminal::Stop) and exit with 128 + Signal.
struct SignalExit {
    int Signal = 0;
};

class Terminal {
  public:
    // Shows `screen`; takes the cursor position and shape from `console`.
    Terminal(ScreenArray& screen, const Console& console);
    ~Terminal();  // Stop()
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Takes over the terminal: the locale's character set (UTF-8, or a
    // single-byte set with the terminal's line drawing), raw keyboard without
    // echo, key sequences of the common terminals, colours; installs the
    // handlers of the exit signals (orderly exit: SIGTERM, SIGHUP, SIGINT,
    // SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,
    // SIGSTKFLT, SIGXCPU and SIGRTMIN..SIGRTMAX) and SIGTSTP and SIGCONT (a
    // stop with the key line up). TESKALO_META8=1 in the
    // environment makes bit 7 of a typed character Alt (xterm's 8-bit Meta).
    // Throws std::runtime_error when there is no usable terminal. Does nothing
    // when already started.
    void Start();
    // Gives the terminal back as it was and restores the signal handlers.
    // Idempotent; safe when Start was never called.
    void Stop();
    bool Started() const;

    // Brings the terminal up to date: the cells changed since the last refresh,
    // the cursor and its shape. Cheap when nothing changed. While the terminal
    // is smaller than 80 x 25 it shows a request to enlarge it instead. Never
    // waits for the terminal: while it has not taken the last update, this
    // only offers it the rest. Main thread only (the tick thread writes the
    // screen array, never the terminal); does nothing before Start.
    void Refresh();
    // True while the terminal is too small to show the screen.
    bool TooSmall() const;
    // How long the terminal has taken none of the output waiting for it (0
    // when it keeps up): a frozen link or a held terminal.
    std::chrono::milliseconds OutputStalledFor() const;

    // Ends a WaitKey's wait from any thread: signal it and the keyboard
    // refreshes the screen and calls its wait hook. Signal never blocks and
    // never allocates, so the tick may call it. The clock tick signals it
    // after writing the screen array; a thread whose news the main loop must
    // notice (a rig or network link) signals it after leaving the news where
    // the wait hook looks. The signal handlers signal it too.
    WakeEvent& Wake();

    // The terminal's modes and reset bytes as a crash handler gives them back
    // (armed from Start to Stop).
    const EmergencyTerminal& Emergency() const;

    // True once in a run, after the terminal sent an Alt key with the eighth
    // bit set (xterm's default) without TESKALO_META8: the operator is to be
    // told how to set the terminal.
    bool TakeEightBitAltSeen();

    // The signal that arrived since Start (0: none).
    static int PendingSignal();

    // What the program does when a stop (SIGTSTP) is asked for, on the main
    // thread, before the terminal is given back and the process stops: the key
    // line goes up and the sending ends there.
    void SetBeforeStop(std::function<void()> beforeStop);
    // Carries out a stop that was asked for (the hook, the terminal restored,
    // SIGSTOP) and, once the process continues (from either stop), takes the
    // terminal over again and redraws it whole. The keyboard calls it before
    // every read; does nothing before Start.
    void ServeStopAndContinue();

  private:
    friend class TerminalKeyboard;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The keyboard read from the terminal. Keeps the display fresh while waiting:
// WaitKey refreshes before it waits and each time its wait ends. The wait ends
// on a byte from the terminal, a signal, Terminal::Wake (so the clock written
// by the tick thread shows), at least every 100 ms while output waits for a
// held terminal (and as soon as the terminal takes more of it), and every
// interval the wait hook asked for, and every 100 ms while an idle hook is
// set (once a second after SetIdleNewsSignalled; asked at each of these wake-ups); otherwise it
// does not wake at all. Keys typed while the terminal is too small are kept and delivered once it
// is large enough again; Esc (and the stop key) then goes to the stop hook at once. Both throw
// SignalExit after a signal, or when the terminal has gone away (end of
// input), as for SIGHUP. WaitKey needs a started terminal (std::logic_error
// otherwise); Poll then reports no key.
class TerminalKeyboard : public Keyboard {
  public:
    explicit TerminalKeyboard(Terminal& terminal) : terminal_(terminal) {}

    // What Esc must do while the screen cannot be shown: stop the sending.
    void SetStopHook(std::function<void()> hook) { typeAhead_.SetStopHook(std::move(hook)); }
    // Called each time WaitKey's wait ends (see above), with how long the
    // terminal has taken no output (Terminal::OutputStalledFor); also from
    // Poll, but only while that is above 0. `every` > 0
    // also ends the wait that often, for an owner that looks for news by
    // itself; 0 leaves an idle wait asleep (signal Terminal::Wake instead).
    void SetWaitHook(std::function<void(std::chrono::milliseconds)> hook,
                     std::chrono::milliseconds every = std::chrono::milliseconds(0)) {
        waitHook_ = std::move(hook);
        waitEveryMs_ = static_cast<int>(every.count());
    }

    // The idle hook's sources signal Terminal::Wake when they have news: the
    // hook is then asked when the wait ends and once a second (for what
    // waits on time alone, a message held on the bottom line), not every 100 ms.
    void SetIdleNewsSignalled(bool signalled) { idleSignalled_ = signalled; }

  protected:
    PcKey WaitKey() override;
    bool Poll() override;

  private:
    // Reads one input within timeoutMs; handles a resize; keeps the key, if
    // any. False when nothing arrived.
    bool ReadOnce(int timeoutMs);

    Terminal& terminal_;
    TypeAhead typeAhead_;
    std::function<void(std::chrono::milliseconds)> waitHook_;
    int waitEveryMs_ = 0;
    bool idleSignalled_ = false;
};

}  // namespace teskalo
