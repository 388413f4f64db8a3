#include "platform/term/terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace teskalo {
namespace {

using namespace std::chrono_literals;

// A pipe stands in for the terminal: its reader is the terminal's side.
class TerminalOutputTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(fds_, O_CLOEXEC), 0);
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        fcntl(fds_[1], F_SETPIPE_SZ, 4096);
    }
    void TearDown() override {
        output_.Close();
        close(fds_[0]);
        close(fds_[1]);
    }
    std::string ReadTerminal() {
        std::string got;
        char buffer[65536];
        ssize_t n;
        while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) got.append(buffer, n);
        return got;
    }

    std::chrono::steady_clock::time_point now_{};
    TerminalOutput output_{[this] { return now_; }};
    int fds_[2] = {-1, -1};
};

TEST_F(TerminalOutputTest, TheLibrarysWritesAreCapturedThenPassedOn) {
    FILE* stream = output_.Open(fds_[1]);
    ASSERT_NE(stream, nullptr);
    const int libraryFd = fileno(stream);
    output_.Capture([&] { ASSERT_EQ(write(libraryFd, "update", 6), 6); });
    EXPECT_EQ(ReadTerminal(), "");  // not yet offered
    output_.Queue("\x1b[1 q");
    EXPECT_TRUE(output_.Pump());
    EXPECT_EQ(ReadTerminal(), "update\x1b[1 q");
    // Outside a capture the stream is the terminal itself (its mode calls).
    ASSERT_EQ(write(libraryFd, "direct", 6), 6);
    EXPECT_EQ(ReadTerminal(), "direct");
}

TEST_F(TerminalOutputTest, AHeldTerminalNeverBlocksAndTheStallIsMeasured) {
    ASSERT_NE(output_.Open(fds_[1]), nullptr);
    const std::string update(100000, 'x');
    output_.Queue(update);
    EXPECT_FALSE(output_.Pump());  // returns although the terminal took only part
    EXPECT_EQ(output_.StalledFor(), 0ms);
    now_ += 30s;
    EXPECT_FALSE(output_.Pump());
    EXPECT_EQ(output_.StalledFor(), 30000ms);
    // The terminal reads again: each try passes on what it takes.
    std::string got;
    for (int i = 0; i < 1000 && output_.Pending(); ++i) {
        got += ReadTerminal();
        output_.Pump();
    }
    got += ReadTerminal();
    EXPECT_EQ(got, update);
    EXPECT_EQ(output_.StalledFor(), 0ms);
}

TEST_F(TerminalOutputTest, DrainGivesUpOnAHeldTerminal) {
    ASSERT_NE(output_.Open(fds_[1]), nullptr);
    output_.Queue(std::string(100000, 'x'));
    const auto begin = std::chrono::steady_clock::now();
    output_.Drain(100ms);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
    EXPECT_TRUE(output_.Pending());
}

}  // namespace
}  // namespace teskalo
