#pragma once
// What a crashing process needs to give the terminal back without the
// terminal library: the modes the terminal had before the program took it,
// and the bytes that end the program's screen (normal colours, the cursor
// shown in its own shape, the keypad's normal mode, the shell's screen back),
// both made ready when the terminal is taken over. Read by the crash handler,
// a signal handler, which may allocate nothing and take no lock: Restore uses
// async-signal-safe calls only.

#include <termios.h>

#include <array>
#include <atomic>
#include <string_view>

namespace teskalo {

class EmergencyTerminal {
  public:
    EmergencyTerminal() = default;
    ~EmergencyTerminal();  // Disarm()
    EmergencyTerminal(const EmergencyTerminal&) = delete;
    EmergencyTerminal& operator=(const EmergencyTerminal&) = delete;

    // Keeps the modes of the terminal on `terminalFd` as they are now (before
    // the library changes them) and opens a descriptor of its own to write to,
    // one that never blocks (a held terminal must not keep a crash from ending).
    void SaveModes(int terminalFd);
    // The bytes to send; cut at the room there is (a terminal description's
    // strings are short).
    void SetResetBytes(std::string_view bytes);
    // Restore does nothing after this (the terminal is given back already).
    void Disarm();

    // The saved modes set again at once and the reset bytes written.
    void Restore() const noexcept;
    static void Run(const void* self) { static_cast<const EmergencyTerminal*>(self)->Restore(); }

  private:
    termios modes_{};
    int modesFd_ = -1;  // the terminal's descriptor the modes are set on
    int writerFd_ = -1;
    std::array<char, 512> reset_{};
    size_t resetLength_ = 0;
    std::atomic<bool> armed_{false};
};

}  // namespace teskalo
