#include "platform/files/log_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace teskalo {
namespace {

// The whole file, for writing: a second copy's test of it conflicts.
struct flock WholeFile() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

void WritePid(int fd) {
    const std::string text = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

LogLock::~LogLock() {
    Release();
}

bool LogLock::Acquire(const std::string& directory, const std::string& logName) {
    Release();
    fileName_ = logName + ".LCK";
    holder_ = 0;
    error_ = 0;
    // Opening an existing file changes nothing in it; a new one is empty.
    const std::string path = directory + "/" + fileName_;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    // An open-file lock: unlike a process lock, no other close of the file
    // in this process (a look at its text) can drop it.
    struct flock lock = WholeFile();
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EACCES || errno == EAGAIN)
            holder_ = FindHolder(fd);
        else
            error_ = errno;
        close(fd);
        return false;
    }
    WritePid(fd);
    fd_ = fd;
    return true;
}

// The holder wrote its id into the file (the kernel does not name the holder
// of an open-file lock).
pid_t LogLock::FindHolder(int fd) const {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    pid_t pid = 0;
    if (n > 0) std::from_chars(text, text + n, pid);
    return pid > 0 ? pid : 0;
}

std::string LogLock::Refusal(const std::string& logName) const {
    if (error_ != 0) return "cannot open the lock file " + fileName_ + ": " + std::strerror(error_);
    const std::string by = holder_ > 0 ? ", process " + std::to_string(holder_) : "";
    return "the log " + logName + " is in use by another teskalo" + by + " (its lock file is " +
           fileName_ + ")";
}

bool LogLock::OtherLogInUse(const std::string& directory, const std::string& ownLockFile) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return true;  // not known: as if one were
    bool inUse = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (inUse || name == ownLockFile || name.size() <= 4 || !name.ends_with(".LCK")) continue;
        const int fd = open((directory + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct flock lock = WholeFile();
        inUse = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        close(fd);
    }
    closedir(dir);
    return inUse;
}

void LogLock::Release() {
    // Closing the only descriptor of the file drops the lock.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace teskalo
