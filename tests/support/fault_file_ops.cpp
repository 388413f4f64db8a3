/*
 * Forwards each file operation to the real one unless a fault set beforehand applies to it. Enter
 * counts and logs the call and picks its effect by call number. A second kind of fault goes by
 * file name: Track marks matching descriptors as Open and MakeTemp return them, Write and PWrite
 * ask WriteFails about them, and Close drops the mark. Each helper takes mu_ itself and releases
 * it before the real operation runs, so none may be called with the lock held.
 */
#include "support/fault_file_ops.h"

#include <cerrno>

namespace teskalo::test {

const char* FileOpName(FileOp op) {
    // The names stand in the order of FileOp, whose value is the index; a new operation needs its
    // name at the same place.
    static constexpr std::array<const char*, kFileOpCount> kNames{
        "open",  "read",   "pread",  "write",    "pwrite",  "fsync",  "ftruncate",
        "close", "rename", "unlink", "mktemp",   "syncdir", "stat",   "lstat",
        "fstat", "fchmod", "fchown", "readlink", "access",  "statvfs"};
    return kNames[static_cast<size_t>(op)];
}

// Enter compares n with the running count for equality, so the fault strikes once, and a number
// already passed never strikes. A second call replaces the first choice.
void FaultFileOps::FailCall(FileOp op, int n, int err) {
    failOp_ = op;
    failAt_ = n;
    failErrno_ = err;
}

// Kept apart from the failure, so both can be set; when they meet on one call, Enter lets the
// failure win.
void FaultFileOps::ShortenCall(FileOp op, int n) {
    shortOp_ = op;
    shortAt_ = n;
}

// Replaces the name and the error, but descriptors already marked stay marked.
void FaultFileOps::FailWritesTo(const std::string& name, int err) {
    std::lock_guard lock(mu_);
    failingName_ = name;
    failingErrno_ = err;
}

void FaultFileOps::StopFailingWrites() {
    std::lock_guard lock(mu_);
    failingName_.clear();
    // Files still open under the failing name write normally again from here.
    failingFds_.clear();
}

// Hands fd back unchanged, so callers can return the result directly; a failed open is never
// marked.
int FaultFileOps::Track(int fd, const std::string& path) {
    std::lock_guard lock(mu_);
    if (fd < 0 || failingName_.empty()) return fd;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
    const std::string last = path.substr(path.rfind('/') + 1);
    // The temporary file of a rewrite is the name and "." and six characters.
    if (last == failingName_ ||
        (last.size() == failingName_.size() + 7 && last.starts_with(failingName_ + ".")))
        failingFds_.insert(fd);
    return fd;
}

bool FaultFileOps::WriteFails(int fd) {
    std::lock_guard lock(mu_);
    if (!failingFds_.contains(fd)) return false;
    errno = failingErrno_;
    return true;
}

FaultFileOps::Effect FaultFileOps::Enter(FileOp op) {
    std::lock_guard lock(mu_);
    int& count = counts_[static_cast<size_t>(op)];
    // Counted before the comparison, so n = 1 means the first call.
    ++count;
    log_.push_back(op);
    // An unset failOp_ equals no operation, so nothing fails until FailCall.
    if (failOp_ == op && count == failAt_) {
        failed_ = true;
        return Effect::Fail;
    }
    if (shortOp_ == op && count == shortAt_) return Effect::Shorten;
    return Effect::None;
}

// Callers run this after any real call they still make, since that call could overwrite errno.
int FaultFileOps::Refuse() {
    errno = failErrno_;
    return -1;
}

int FaultFileOps::Open(const std::string& path, int flags, mode_t mode) {
    if (Enter(FileOp::Open) == Effect::Fail) return Refuse();
    return Track(real_.Open(path, flags, mode), path);
}

ssize_t FaultFileOps::Read(int fd, void* buffer, size_t count) {
    if (Enter(FileOp::Read) == Effect::Fail) return Refuse();
    return real_.Read(fd, buffer, count);
}

ssize_t FaultFileOps::PRead(int fd, void* buffer, size_t count, off_t offset) {
    if (Enter(FileOp::PRead) == Effect::Fail) return Refuse();
    return real_.PRead(fd, buffer, count, offset);
}

ssize_t FaultFileOps::Write(int fd, const void* data, size_t count) {
    switch (Enter(FileOp::Write)) {
        case Effect::Fail:
            // Rounds down: of 9 bytes 4 are written, of 1 byte none.
            real_.Write(fd, data, count / 2);
            return Refuse();
        case Effect::Shorten:
            // Returns the real, smaller count without an error, so the caller has to write the
            // rest itself.
            return real_.Write(fd, data, count / 2);
        case Effect::None:
            break;
    }
    if (WriteFails(fd)) {
        // The half write below may change errno, so the error WriteFails set is kept and put back.
        const int err = errno;
        real_.Write(fd, data, count / 2);
        errno = err;
        return -1;
    }
    return real_.Write(fd, data, count);
}

ssize_t FaultFileOps::PWrite(int fd, const void* data, size_t count, off_t offset) {
    switch (Enter(FileOp::PWrite)) {
        case Effect::Fail:
            real_.PWrite(fd, data, count / 2, offset);
            return Refuse();
        case Effect::Shorten:
            // The offset stays the same, so the first half lands where the whole write would have
            // put it.
            return real_.PWrite(fd, data, count / 2, offset);
        case Effect::None:
            break;
    }
    if (WriteFails(fd)) {
        const int err = errno;
        real_.PWrite(fd, data, count / 2, offset);
        errno = err;
        return -1;
    }
    return real_.PWrite(fd, data, count, offset);
}

int FaultFileOps::Fsync(int fd) {
    if (Enter(FileOp::Fsync) == Effect::Fail) return Refuse();
    return real_.Fsync(fd);
}

int FaultFileOps::Ftruncate(int fd, off_t length) {
    if (Enter(FileOp::Ftruncate) == Effect::Fail) return Refuse();
    return real_.Ftruncate(fd, length);
}

int FaultFileOps::Close(int fd) {
    {
        std::lock_guard lock(mu_);
        // Done before the real close: the system may give the number to another thread's new file
        // at once, and a later erase would drop that file's mark.
        failingFds_.erase(fd);
    }
    if (Enter(FileOp::Close) == Effect::Fail) {
        real_.Close(fd);
        return Refuse();
    }
    return real_.Close(fd);
}

int FaultFileOps::Rename(const std::string& from, const std::string& to) {
    if (Enter(FileOp::Rename) == Effect::Fail) return Refuse();
    return real_.Rename(from, to);
}

int FaultFileOps::Unlink(const std::string& path) {
    if (Enter(FileOp::Unlink) == Effect::Fail) return Refuse();
    return real_.Unlink(path);
}

int FaultFileOps::MakeTemp(const std::string& base, mode_t mode, std::string& path) {
    if (Enter(FileOp::MakeTemp) == Effect::Fail) return Refuse();
    const int fd = real_.MakeTemp(base, mode, path);
    // Comes after the real call, which fills in path with the name Track compares.
    return Track(fd, path);
}

int FaultFileOps::SyncDirectory(const std::string& directory) {
    {
        std::lock_guard lock(mu_);
        // Noted before Enter, so a sync made to fail is listed too.
        synced_.push_back(directory);
    }
    if (Enter(FileOp::SyncDirectory) == Effect::Fail) return Refuse();
    return real_.SyncDirectory(directory);
}

int FaultFileOps::Stat(const std::string& path, struct stat& st) {
    if (Enter(FileOp::Stat) == Effect::Fail) return Refuse();
    return real_.Stat(path, st);
}

int FaultFileOps::Lstat(const std::string& path, struct stat& st) {
    if (Enter(FileOp::Lstat) == Effect::Fail) return Refuse();
    return real_.Lstat(path, st);
}

int FaultFileOps::Fstat(int fd, struct stat& st) {
    if (Enter(FileOp::Fstat) == Effect::Fail) return Refuse();
    return real_.Fstat(fd, st);
}

int FaultFileOps::Fchmod(int fd, mode_t mode) {
    if (Enter(FileOp::Fchmod) == Effect::Fail) return Refuse();
    return real_.Fchmod(fd, mode);
}

int FaultFileOps::Fchown(int fd, uid_t owner, gid_t group) {
    if (Enter(FileOp::Fchown) == Effect::Fail) return Refuse();
    return real_.Fchown(fd, owner, group);
}

int FaultFileOps::Readlink(const std::string& path, std::string& target) {
    if (Enter(FileOp::Readlink) == Effect::Fail) return Refuse();
    return real_.Readlink(path, target);
}

int FaultFileOps::Access(const std::string& path, int mode) {
    if (Enter(FileOp::Access) == Effect::Fail) return Refuse();
    return real_.Access(path, mode);
}

int FaultFileOps::Statvfs(const std::string& path, struct statvfs& st) {
    if (Enter(FileOp::Statvfs) == Effect::Fail) return Refuse();
    int result = real_.Statvfs(path, st);
    if (result == 0 && FreeBytes) {
        // Free space is f_bavail times f_frsize; with a unit of 1 the block count is FreeBytes
        // itself.
        st.f_frsize = 1;
        st.f_bavail = static_cast<fsblkcnt_t>(*FreeBytes);
    }
    return result;
}

// Has no FileOp, so it is neither counted nor made to fail.
uint64_t FaultFileOps::FileSizeLimit() {
    return SizeLimit ? *SizeLimit : real_.FileSizeLimit();
}

}  // namespace teskalo::test
