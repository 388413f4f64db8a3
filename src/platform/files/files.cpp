#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/files/runtime_error.h"

namespace teskalo {

namespace {

// Closes the descriptor on every way out; a failing close is reported by Close().
class Fd {
  public:
    Fd(FileOps& ops, int fd) : ops_(ops), fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ops_.Close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    void Close(const std::string& name) {
        int fd = fd_;
        fd_ = -1;
        if (ops_.Close(fd) != 0) ThrowErrno(errno, "close", name);
    }

  private:
    FileOps& ops_;
    int fd_;
};

// The directory part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void WriteFully(FileOps& ops, int fd, const std::string& bytes, const std::string& name) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ops.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) ThrowErrno(errno, "write", name);
        done += static_cast<size_t>(n);
    }
}

// pwrite until all is written; false (errno set) when a write fails.
bool WriteAllAt(FileOps& ops, int fd, const std::string& bytes, uint64_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ops.PWrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + done));
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string ReadRange(FileOps& ops, int fd, uint64_t offset, size_t count,
                      const std::string& name) {
    std::string data(count, '\0');
    size_t done = 0;
    while (done < count) {
        ssize_t n =
            ops.PRead(fd, data.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) ThrowErrno(errno, "read", name);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    data.resize(done);
    return data;
}

void Sync(FileOps& ops, int fd, const std::string& name) {
    if (ops.Fsync(fd) != 0) ThrowErrno(errno, "fsync", name);
}

// Puts back what a failed write covered and cuts the file to its old length.
// Best effort: when even this fails there is nothing more to try.
void UndoWrite(FileOps& ops, int fd, uint64_t offset, const std::string& oldBytes,
               uint64_t oldLength) {
    const int err = errno;
    WriteAllAt(ops, fd, oldBytes, offset);
    ops.Ftruncate(fd, static_cast<off_t>(oldLength));
    ops.Fsync(fd);
    errno = err;
}

// The new file takes the old one's group and owner as far as this process may
// give them (an ordinary user keeps only a group it belongs to), then its mode:
// after the owner, since a change of owner clears the set-id bits.
void KeepOwnerAndMode(FileOps& ops, int fd, const struct stat& old, const std::string& name) {
    struct stat now {};
    if (ops.Fstat(fd, now) != 0) ThrowErrno(errno, "stat", name);
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (ops.Fchown(fd, old.st_uid, old.st_gid) != 0)
            ops.Fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (ops.Fchmod(fd, old.st_mode & 07777) != 0) ThrowErrno(errno, "chmod", name);
}

}  // namespace

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string Files::DiskName(const std::string& name) {
    std::string disk = name;
    while (!disk.empty() && disk.back() == ' ') disk.pop_back();
    return disk;
}

std::string Files::PathOf(const std::string& name) const {
    return dir_ == "." ? DiskName(name) : dir_ + "/" + DiskName(name);
}

bool Files::Exists(const std::string& name) const {
    struct stat st {};
    if (ops_.Stat(PathOf(name), st) == 0) return true;
    // Only a name that is not there is missing: a file that cannot be examined
    // must not be taken for none and written over with a fresh one.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    ThrowErrno(errno, "stat", DiskName(name));
}

uint64_t Files::Size(const std::string& name) const {
    struct stat st {};
    if (ops_.Stat(PathOf(name), st) != 0) ThrowErrno(errno, "stat", DiskName(name));
    if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "open", DiskName(name));
    return static_cast<uint64_t>(st.st_size);
}

std::string Files::ReadAll(const std::string& name) const {
    const std::string disk = DiskName(name);
    Fd fd(ops_, ops_.Open(PathOf(name), O_RDONLY | O_CLOEXEC, 0));
    if (fd.Get() < 0) ThrowErrno(errno, "open", disk);
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ops_.Read(fd.Get(), buf, sizeof buf);
        if (n < 0) ThrowErrno(errno, "read", disk);
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    fd.Close(disk);
    return data;
}

std::vector<std::string> Files::ReadLines(const std::string& name) const {
    const std::string data = ReadAll(name);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find_first_of("\r\n", start);
        if (end == std::string::npos) end = data.size();
        lines.push_back(data.substr(start, end - start));
        // CR LF is one line end; a CR or an LF alone is one too.
        start = end + (data.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string Files::JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string Files::WriteTarget(const std::string& path, const std::string& disk) const {
    constexpr int kMaxLinks = 40;  // as the kernel's own limit
    std::string current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (ops_.Lstat(current, st) != 0) {
            if (errno == ENOENT) return current;  // a new file, or a link to one
            ThrowErrno(errno, "stat", disk);
        }
        if (!S_ISLNK(st.st_mode)) return current;
        std::string target;
        if (ops_.Readlink(current, target) != 0) ThrowErrno(errno, "readlink", disk);
        const std::string dir = DirectoryOf(current);
        current = target.empty() || target.front() == '/' || current.find('/') == std::string::npos
                      ? target
                      : dir + "/" + target;
    }
    ThrowErrno(ELOOP, "open", disk);
}

int Files::WriteRefusal(const std::string& path, const struct stat& st) const {
    // The superuser may write anything; a file that nobody may write is still
    // kept, as an ordinary user's write to it would fail.
    if (geteuid() == 0) return (st.st_mode & 0222) != 0 ? 0 : EACCES;
    return ops_.Access(path, W_OK) == 0 ? 0 : errno;
}

void Files::SyncDirectoryOf(const std::string& path, const std::string& disk) const {
    if (ops_.SyncDirectory(DirectoryOf(path)) != 0) ThrowErrno(errno, "fsync", disk);
}

void Files::WriteWhole(const std::string& name, const std::string& bytes) const {
    const std::string disk = DiskName(name);
    const std::string path = WriteTarget(PathOf(name), disk);
    struct stat old {};
    const bool existed = ops_.Stat(path, old) == 0;
    if (!existed && errno != ENOENT) ThrowErrno(errno, "stat", disk);
    if (existed && S_ISDIR(old.st_mode)) ThrowErrno(EISDIR, "create", disk);
    if (existed) {
        if (int refusal = WriteRefusal(path, old)) ThrowErrno(refusal, "open", disk);
    }
    std::string temp;
    Fd fd(ops_, ops_.MakeTemp(path, 0644, temp));
    if (fd.Get() < 0) ThrowErrno(errno, "create", disk);
    try {
        if (existed) KeepOwnerAndMode(ops_, fd.Get(), old, disk);
        WriteFully(ops_, fd.Get(), bytes, disk);
        Sync(ops_, fd.Get(), disk);
        fd.Close(disk);
        if (ops_.Rename(temp, path) != 0) ThrowErrno(errno, "rename", disk);
    } catch (...) {
        ops_.Unlink(temp);  // the old file stays as it was
        throw;
    }
    // The new file is in place; a failing sync is still told, as it may not
    // survive a power loss.
    SyncDirectoryOf(path, disk);
}

void Files::CreateEmptyIfMissing(const std::string& name) const {
    const std::string disk = DiskName(name);
    const std::string path = WriteTarget(PathOf(name), disk);
    Fd fd(ops_, ops_.Open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        if (errno != EEXIST) ThrowErrno(errno, "create", disk);
        struct stat st {};
        if (ops_.Stat(path, st) != 0) ThrowErrno(errno, "create", disk);
        if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "create", disk);
        return;
    }
    try {
        Sync(ops_, fd.Get(), disk);
        fd.Close(disk);
    } catch (...) {
        ops_.Unlink(path);
        throw;
    }
    SyncDirectoryOf(path, disk);
}

void Files::WriteAt(const std::string& name, uint64_t offset, const std::string& bytes) const {
    WriteRange(name, false, offset, bytes);
}

void Files::Append(const std::string& name, const std::string& bytes) const {
    WriteRange(name, true, 0, bytes);
}

void Files::WriteRange(const std::string& name, bool atEnd, uint64_t offset,
                       const std::string& bytes) const {
    const std::string disk = DiskName(name);
    const std::string path = WriteTarget(PathOf(name), disk);
    bool created = false;
    int raw = ops_.Open(path, O_RDWR | O_CLOEXEC, 0);
    if (raw < 0 && errno == ENOENT) {
        raw = ops_.Open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created = raw >= 0;
    }
    Fd fd(ops_, raw);
    if (fd.Get() < 0) ThrowErrno(errno, "open", disk);
    try {
        WriteUndoably(fd.Get(), created, atEnd, offset, bytes, path, disk);
    } catch (...) {
        if (created) ops_.Unlink(path);  // there was no file: there is none again
        throw;
    }
    fd.Close(disk);
    if (created) SyncDirectoryOf(path, disk);
}

void Files::WriteUndoably(int fd, bool created, bool atEnd, uint64_t offset,
                          const std::string& bytes, const std::string& path,
                          const std::string& disk) const {
    struct stat st {};
    if (ops_.Fstat(fd, st) != 0) ThrowErrno(errno, "stat", disk);
    if (!created) {
        if (int refusal = WriteRefusal(path, st)) ThrowErrno(refusal, "open", disk);
    }
    const uint64_t oldLength = static_cast<uint64_t>(st.st_size);
    const uint64_t at = atEnd ? oldLength : offset;
    // The bytes this write covers, to put back should it stop half way.
    const size_t covered =
        at < oldLength ? static_cast<size_t>(std::min<uint64_t>(bytes.size(), oldLength - at)) : 0;
    const std::string oldBytes = ReadRange(ops_, fd, at, covered, disk);
    const char* failed = !WriteAllAt(ops_, fd, bytes, at) ? "write"
                         : ops_.Fsync(fd) != 0            ? "fsync"
                                                          : nullptr;
    if (!failed) return;
    const int err = errno;
    UndoWrite(ops_, fd, at, oldBytes, oldLength);
    ThrowErrno(err, failed, disk);
}

int Files::RemoveLeftoverTemps(const std::vector<std::string>& names) const {
    std::vector<std::string> bases;
    for (const std::string& n : names) bases.push_back(DiskName(n));
    DIR* dir = opendir(dir_.c_str());
    if (!dir) return 0;  // nothing removed: the start goes on as before
    std::vector<std::string> found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (std::any_of(bases.begin(), bases.end(),
                        [&](const std::string& b) { return IsTempNameOf(name, b); }))
            found.push_back(name);
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& name : found) {
        struct stat st {};
        // Never a link (its target is not ours) nor a directory.
        if (ops_.Lstat(PathOf(name), st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (ops_.Unlink(PathOf(name)) == 0) ++removed;
    }
    return removed;
}

WriteCheck Files::CheckWritable(uint64_t roomNeeded, uint64_t largestFile) const {
    WriteCheck check;
    std::string probe;
    int fd = ops_.MakeTemp(PathOf(".TESKALO-WRITE-CHECK"), 0600, probe);
    if (fd < 0) {
        check.DirectoryError = errno;
    } else {
        ops_.Close(fd);
        ops_.Unlink(probe);
        check.DirectoryWritable = true;
    }
    struct statvfs vfs {};
    if (ops_.Statvfs(dir_, vfs) == 0)
        check.FreeBytes = static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
    check.FileSizeLimit = ops_.FileSizeLimit();
    check.EnoughRoom = check.FreeBytes >= roomNeeded && check.FileSizeLimit >= largestFile;
    return check;
}

}  // namespace teskalo
