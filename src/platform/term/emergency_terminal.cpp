#include "platform/term/emergency_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace teskalo {

EmergencyTerminal::~EmergencyTerminal() {
    Disarm();
}

void EmergencyTerminal::SaveModes(int terminalFd) {
    Disarm();
    if (tcgetattr(terminalFd, &modes_) != 0) return;
    modesFd_ = terminalFd;
    // A new open file of the same terminal: its non-blocking mode is its own.
    const std::string path = "/proc/self/fd/" + std::to_string(terminalFd);
    writerFd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    armed_.store(true);
}

void EmergencyTerminal::SetResetBytes(std::string_view bytes) {
    armed_.store(false);
    resetLength_ = std::min(bytes.size(), reset_.size());
    std::copy_n(bytes.begin(), resetLength_, reset_.begin());
    armed_.store(modesFd_ >= 0);
}

void EmergencyTerminal::Disarm() {
    armed_.store(false);
    if (writerFd_ >= 0) close(writerFd_);
    writerFd_ = -1;
    modesFd_ = -1;
}

void EmergencyTerminal::Restore() const noexcept {
    if (!armed_.load()) return;
    // At once, not after the output drains: the terminal may be taking none.
    tcsetattr(modesFd_, TCSANOW, &modes_);
    if (writerFd_ >= 0 && resetLength_ > 0 && write(writerFd_, reset_.data(), resetLength_) < 0) {
        // A terminal that takes nothing more keeps its screen; its modes are back.
    }
}

}  // namespace teskalo
