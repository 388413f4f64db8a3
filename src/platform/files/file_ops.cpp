/*
 * Passes each file operation on to its system call and hands back the result with errno still set,
 * so the caller must read errno before doing anything else. Calls that a signal can interrupt go
 * through one retry loop, while closing, renaming and the status queries go straight through.
 * Making a temporary file and syncing a directory are built from the class's own Open and Fsync,
 * so they share that retry. The test for temporary names must accept exactly the names that
 * creation builds, or leftovers would be missed.
 */
#include "platform/files/file_ops.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

namespace teskalo {

namespace {

// errno is consulted only after a negative result, since a successful call may leave an old EINTR
// in it. A short count is returned as it is; going on with the rest is the caller's loop.
template <typename Call>
auto RetryOnInterrupt(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

// Six characters of [A-Za-z0-9] for a temporary name; the clock stands in
// when the kernel has no randomness to give yet.
std::string RandomSuffix() {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 6> bytes{};
    // With GRND_NONBLOCK the call fails instead of waiting while the kernel's pool is not ready.
    if (getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(bytes.size())) {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        uint64_t v = static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 20);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(v);
            v = v * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    std::string s;
    // sizeof counts the closing NUL, so the divisor is 62: byte 255 gives index 7, 'H'.
    for (unsigned char b : bytes) s.push_back(kChars[b % (sizeof kChars - 1)]);
    return s;
}

}  // namespace

bool IsTempNameOf(const std::string& name, const std::string& base) {
    constexpr size_t kSuffix = 6;
    // The length test also guarantees that the last six characters exist for the scan below. With
    // base "A.DAT" a match has 5 + 1 + 6 = 12 characters, as in "A.DAT.x7Kq2Z".
    if (name.size() != base.size() + 1 + kSuffix || !name.starts_with(base + ".")) return false;
    return std::all_of(name.end() - kSuffix, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

PosixFileOps& PosixFileOps::Instance() {
    static PosixFileOps ops;
    return ops;
}

int PosixFileOps::Open(const std::string& path, int flags, mode_t mode) {
    return RetryOnInterrupt([&] { return ::open(path.c_str(), flags, mode); });
}

ssize_t PosixFileOps::Read(int fd, void* buffer, size_t count) {
    return RetryOnInterrupt([&] { return ::read(fd, buffer, count); });
}

ssize_t PosixFileOps::PRead(int fd, void* buffer, size_t count, off_t offset) {
    return RetryOnInterrupt([&] { return ::pread(fd, buffer, count, offset); });
}

ssize_t PosixFileOps::Write(int fd, const void* data, size_t count) {
    return RetryOnInterrupt([&] { return ::write(fd, data, count); });
}

ssize_t PosixFileOps::PWrite(int fd, const void* data, size_t count, off_t offset) {
    return RetryOnInterrupt([&] { return ::pwrite(fd, data, count, offset); });
}

int PosixFileOps::Fsync(int fd) {
    return RetryOnInterrupt([&] { return ::fsync(fd); });
}

int PosixFileOps::Ftruncate(int fd, off_t length) {
    return RetryOnInterrupt([&] { return ::ftruncate(fd, length); });
}

int PosixFileOps::Close(int fd) {
    // Never retried: on Linux the descriptor is gone whatever close reports.
    return ::close(fd);
}

int PosixFileOps::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int PosixFileOps::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int PosixFileOps::MakeTemp(const std::string& base, mode_t mode, std::string& path) {
    constexpr int kAttempts = 100;
    for (int i = 0; i < kAttempts; ++i) {
        std::string candidate = base + "." + RandomSuffix();
        // O_EXCL refuses a name that already exists, even a dangling link, so a clash never opens
        // or truncates another file.
        int fd = Open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            path = candidate;
            return fd;
        }
        // Only a taken name is worth another suffix; an error such as EACCES or ENOSPC goes back
        // at once, with path untouched.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

int PosixFileOps::SyncDirectory(const std::string& directory) {
    int fd = Open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return -1;
    int result = Fsync(fd);
    // The close below may overwrite errno, so the value from Fsync is saved and put back.
    int err = errno;
    ::close(fd);
    errno = err;
    return result;
}

int PosixFileOps::Stat(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st);
}

int PosixFileOps::Lstat(const std::string& path, struct stat& st) {
    return ::lstat(path.c_str(), &st);
}

int PosixFileOps::Fstat(int fd, struct stat& st) {
    return ::fstat(fd, &st);
}

int PosixFileOps::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int PosixFileOps::Fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int PosixFileOps::Readlink(const std::string& path, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return -1;
        // readlink cuts a long target silently, so a full buffer proves nothing: 255 bytes are
        // accepted at first, 256 lead to another try with 512.
        if (static_cast<size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<size_t>(n));
            return 0;
        }
        buffer.resize(buffer.size() * 2);  // maybe cut off: try a larger buffer
    }
}

int PosixFileOps::Access(const std::string& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS);
}

int PosixFileOps::Statvfs(const std::string& path, struct statvfs& st) {
    return ::statvfs(path.c_str(), &st);
}

uint64_t PosixFileOps::FileSizeLimit() {
    rlimit limit{};
    // The soft limit is the one the kernel enforces. A failed query counts as no limit, so it
    // cannot by itself make CheckWritable report too little room.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
    return static_cast<uint64_t>(limit.rlim_cur);
}

}  // namespace teskalo
