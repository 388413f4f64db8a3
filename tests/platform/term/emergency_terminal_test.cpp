/*
 * Runs EmergencyTerminal on a real pseudo-terminal, the slave side being the program's terminal
 * and the master side the place where its output is read. The modes are saved while they are still
 * the original ones, then the slave is made raw so that Restore has something to undo. After
 * Disarm the same call must change and write nothing.
 */
#include "platform/term/emergency_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace teskalo::test {
namespace {

struct Pty {
    int Master = -1, Slave = -1;
    Pty() { EXPECT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0); }
    ~Pty() {
        close(Master);
        close(Slave);
    }
    // Non-blocking, so a silent terminal gives an empty string instead of a hang; one call returns
    // at most 256 bytes.
    std::string ReadMaster() const {
        fcntl(Master, F_SETFL, O_NONBLOCK);
        char buf[256];
        const ssize_t n = read(Master, buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
};

// Compares flags and control characters; the line speeds are left out.
bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The modes of before the program took the terminal come back, and the reset
// bytes reach it; once the terminal was given back in order, nothing happens.
TEST(EmergencyTerminal, RestoresTheSavedModesAndSendsTheResetBytes) {
    Pty pty;
    termios shell{};
    ASSERT_EQ(tcgetattr(pty.Slave, &shell), 0);
    EmergencyTerminal emergency;
    emergency.SaveModes(pty.Slave);
    emergency.SetResetBytes("\x18\x1b[0m\x1b[?1049l");
    termios raw = shell;
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(pty.Slave, TCSANOW, &raw), 0);

    emergency.Restore();
    termios now{};
    ASSERT_EQ(tcgetattr(pty.Slave, &now), 0);
    EXPECT_TRUE(SameModes(now, shell));
    EXPECT_NE(pty.ReadMaster().find("\x1b[0m\x1b[?1049l"), std::string::npos);

    // Raw again, since a second Restore would not show on modes already restored.
    ASSERT_EQ(tcsetattr(pty.Slave, TCSANOW, &raw), 0);
    emergency.Disarm();
    emergency.Restore();
    ASSERT_EQ(tcgetattr(pty.Slave, &now), 0);
    EXPECT_TRUE(SameModes(now, raw));
    EXPECT_EQ(pty.ReadMaster(), "");
}

}  // namespace
}  // namespace teskalo::test
