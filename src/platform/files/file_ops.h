#pragma once
// The system calls that Files is built on, behind one interface, so a test can
// make any one of them fail (a full disk, an I/O error, a file-size limit) at
// any step of a write. Each call keeps its POSIX contract: -1 (or a negative
// count) with errno set on failure.

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace teskalo {

class FileOps {
  public:
    virtual ~FileOps() = default;

    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, size_t count) = 0;
    virtual ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) = 0;
    virtual ssize_t Write(int fd, const void* data, size_t count) = 0;
    virtual ssize_t PWrite(int fd, const void* data, size_t count, off_t offset) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Ftruncate(int fd, off_t length) = 0;
    // Releases the descriptor even when it reports an error, as close(2) does on Linux.
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // Creates a new file `base` + "." + six random characters with O_EXCL and
    // `mode` (less the umask), opened for writing; sets `path` to its name.
    virtual int MakeTemp(const std::string& base, mode_t mode, std::string& path) = 0;
    // Flushes a directory's entries (a rename, a new file) to disk.
    virtual int SyncDirectory(const std::string& directory) = 0;
    virtual int Stat(const std::string& path, struct stat& st) = 0;
    virtual int Lstat(const std::string& path, struct stat& st) = 0;
    virtual int Fstat(int fd, struct stat& st) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
    // The target of a symbolic link.
    virtual int Readlink(const std::string& path, std::string& target) = 0;
    // access(2) with the effective ids (faccessat AT_EACCESS).
    virtual int Access(const std::string& path, int mode) = 0;
    virtual int Statvfs(const std::string& path, struct statvfs& st) = 0;
    // The largest file this process may write (RLIMIT_FSIZE); UINT64_MAX for none.
    virtual uint64_t FileSizeLimit() = 0;
};

// True when `name` is what MakeTemp(base) makes: `base`, ".", six ASCII
// letters or digits. Both are names without a directory.
bool IsTempNameOf(const std::string& name, const std::string& base);

// The real system calls.
class PosixFileOps : public FileOps {
  public:
    // The one shared instance: it holds no state.
    static PosixFileOps& Instance();

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, size_t count) override;
    ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override;
    ssize_t Write(int fd, const void* data, size_t count) override;
    ssize_t PWrite(int fd, const void* data, size_t count, off_t offset) override;
    int Fsync(int fd) override;
    int Ftruncate(int fd, off_t length) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int MakeTemp(const std::string& base, mode_t mode, std::string& path) override;
    int SyncDirectory(const std::string& directory) override;
    int Stat(const std::string& path, struct stat& st) override;
    int Lstat(const std::string& path, struct stat& st) override;
    int Fstat(int fd, struct stat& st) override;
    int Fchmod(int fd, mode_t mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
    int Readlink(const std::string& path, std::string& target) override;
    int Access(const std::string& path, int mode) override;
    int Statvfs(const std::string& path, struct statvfs& st) override;
    uint64_t FileSizeLimit() override;
};

}  // namespace teskalo
