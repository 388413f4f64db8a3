#pragma once
// File operations that pass through to the real ones, count every call by
// operation, and make a chosen call fail with a chosen errno, so a test can run
// a write once to learn its steps and then once per step with that step failing.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/file_ops.h"

namespace teskalo::test {

enum class FileOp {
    Open,
    Read,
    PRead,
    Write,
    PWrite,
    Fsync,
    Ftruncate,
    Close,
    Rename,
    Unlink,
    MakeTemp,
    SyncDirectory,
    Stat,
    Lstat,
    Fstat,
    Fchmod,
    Fchown,
    Readlink,
    Access,
    Statvfs,
};
inline constexpr size_t kFileOpCount = static_cast<size_t>(FileOp::Statvfs) + 1;
const char* FileOpName(FileOp op);

class FaultFileOps : public FileOps {
  public:
    // The n-th call (one-based, counted since construction) of `op` fails with
    // `err`. A failing write first writes half its bytes, as a write torn by a
    // full disk may leave them; a failing close still releases the descriptor.
    void FailCall(FileOp op, int n, int err);
    // The n-th call of Write or PWrite writes only half its bytes and says so.
    void ShortenCall(FileOp op, int n);
    // From now on every write to the file `name` (its last path part) and to
    // the temporary files of its rewrites writes half its bytes and fails
    // with `err`, as a full disk does, until StopFailingWrites(). Only files
    // opened after the call are hit.
    void FailWritesTo(const std::string& name, int err);
    void StopFailingWrites();

    int Calls(FileOp op) const { return counts_[static_cast<size_t>(op)]; }
    // Every call in order.
    const std::vector<FileOp>& Log() const { return log_; }
    // The directories SyncDirectory was called for, in order.
    const std::vector<std::string>& SyncedDirectories() const { return synced_; }
    bool Failed() const { return failed_; }

    // What Statvfs and FileSizeLimit report instead of the real figures.
    std::optional<uint64_t> FreeBytes;
    std::optional<uint64_t> SizeLimit;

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

  private:
    enum class Effect { None, Fail, Shorten };
    // Counts the call; what it must do instead of its ordinary work.
    Effect Enter(FileOp op);
    int Refuse();  // sets errno to the chosen error, returns -1
    // Notes a descriptor just opened on `path` when writes to it must fail.
    int Track(int fd, const std::string& path);
    bool WriteFails(int fd);  // sets errno when it does

    PosixFileOps& real_ = PosixFileOps::Instance();
    // The network link writes its files from a thread of its own: the
    // counting is guarded (the readers above run once the writers are done).
    std::mutex mu_;
    std::array<int, kFileOpCount> counts_{};
    std::vector<FileOp> log_;
    std::vector<std::string> synced_;
    std::optional<FileOp> failOp_, shortOp_;
    int failAt_ = 0, shortAt_ = 0, failErrno_ = 0;
    bool failed_ = false;
    std::string failingName_;
    int failingErrno_ = 0;
    std::set<int> failingFds_;
};

}  // namespace teskalo::test
