#include "platform/files/log_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace teskalo {
namespace {

namespace fs = std::filesystem;

// A lock in this process conflicts only with other processes: the second
// copy of the program is a child.
class LogLockTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/teskalo-lock.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs `body` in a child and returns its exit status.
    template <typename Body>
    int InChild(Body body) {
        pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string dir_;
};

TEST_F(LogLockTest, ASecondCopyLearnsTheHolderAndChangesNoFile) {
    LogLock first;
    ASSERT_TRUE(first.Acquire(dir_, "APRIL"));
    const std::string path = dir_ + "/APRIL.LCK";
    // Reading the lock file in the holding process must not drop the lock.
    std::ifstream(path) >> std::ws;
    const auto before = fs::last_write_time(path);
    const auto size = fs::file_size(path);
    const int got = InChild([&] {
        LogLock second;
        if (second.Acquire(dir_, "APRIL")) return 1;
        if (second.Holder() != getppid()) return 2;
        if (second.FileName() != "APRIL.LCK" || second.Error() != 0) return 3;
        return 0;
    });
    EXPECT_EQ(got, 0);
    EXPECT_EQ(fs::last_write_time(path), before);
    EXPECT_EQ(fs::file_size(path), size);
    // Another log is free.
    EXPECT_EQ(InChild([&] { return LogLock().Acquire(dir_, "MAY") ? 0 : 1; }), 0);
}

TEST_F(LogLockTest, TheLockEndsWithItsHolderHoweverItEnds) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        LogLock lock;
        char ok = lock.Acquire(dir_, "APRIL") ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        pause();  // killed below, lock still taken
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    LogLock mine;
    EXPECT_FALSE(mine.Acquire(dir_, "APRIL"));
    EXPECT_EQ(mine.Holder(), holder);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(mine.Acquire(dir_, "APRIL"));
    std::ifstream file(dir_ + "/APRIL.LCK");
    pid_t written = 0;
    file >> written;
    EXPECT_EQ(written, getpid());
    close(ready[0]);
    close(ready[1]);
}

TEST_F(LogLockTest, AnUnusableDirectoryIsAnError) {
    LogLock lock;
    EXPECT_FALSE(lock.Acquire(dir_ + "/missing", "APRIL"));
    EXPECT_EQ(lock.Error(), ENOENT);
    EXPECT_EQ(lock.Holder(), 0);
}

}  // namespace
}  // namespace teskalo
