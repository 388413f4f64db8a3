#pragma once
// One copy of the program per log: a lock on the file NAME.LCK beside the log
// files, held for the whole run. Two copies on one log would write over each
// other's contacts. The kernel releases the lock when the process ends,
// however it ends, so a crash leaves no stale lock behind. The file itself
// stays; it holds the process id of its last holder, for the operator.

#include <sys/types.h>

#include <string>

namespace teskalo {

class LogLock {
  public:
    LogLock() = default;
    ~LogLock();  // Release()
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

    // Takes the lock of the log `logName` in `directory`. False when another
    // process holds it (Holder() is its id) or the lock file cannot be opened
    // (Error() is the error number); the file is not changed then.
    bool Acquire(const std::string& directory, const std::string& logName);
    void Release();

    // The lock file's name as the operator sees it, e.g. "APRIL.LCK".
    const std::string& FileName() const { return fileName_; }
    // The process holding the lock after a refusal (0: not known).
    pid_t Holder() const { return holder_; }
    // The error number of a lock file that could not be opened (0: none).
    int Error() const { return error_; }
    // What the operator is told after a refusal, e.g. "the log APRIL is in
    // use by another teskalo, process 4711 (its lock file is APRIL.LCK)".
    std::string Refusal(const std::string& logName) const;

    // True when a copy of the program holds the lock of a log in `directory`
    // other than the one whose lock file is `ownLockFile`.
    static bool OtherLogInUse(const std::string& directory, const std::string& ownLockFile);

  private:
    pid_t FindHolder(int fd) const;

    int fd_ = -1;
    std::string fileName_;
    pid_t holder_ = 0;
    int error_ = 0;
};

}  // namespace teskalo
