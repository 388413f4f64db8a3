#pragma once
// Checked file access in the log's directory. Every operation that fails throws
// a RuntimeError naming the operation, the file and the error number. Names are
// used exactly as the program builds them, except that a trailing blank of an
// extension is dropped ("APRIL.50 " is APRIL.50), as the PC file system did.
//
// Every write is all or nothing: a write that fails leaves the file as it was
// (a record write is undone, a rewrite goes to a temporary file that is renamed
// over the old one only when it is complete), and no temporary file is left.
// A symbolic link is written through to its target and stays a link.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_ops.h"

namespace teskalo {

// Room a contest's files take at most: ten band logs of 1000 contacts, the
// database of 9000 entries, the reports and exports, each rewrite's copy.
inline constexpr uint64_t kContestRoomBytes = 4u << 20;
// The largest single file: CALL_LOC.DAT with 9000 entries of 21 bytes.
inline constexpr uint64_t kLargestFileBytes = 256u << 10;

// What the start-up check found.
struct WriteCheck {
    bool DirectoryWritable = false;
    int DirectoryError = 0;           // errno of the failed probe file
    uint64_t FreeBytes = UINT64_MAX;  // room left to this process; UINT64_MAX when unknown
    uint64_t FileSizeLimit = UINT64_MAX;
    bool EnoughRoom = false;  // both the free room and the size limit cover the contest
    bool Ok() const { return DirectoryWritable && EnoughRoom; }
};

// A write past the file-size limit (RLIMIT_FSIZE) then fails with EFBIG, as a
// full disk does, instead of killing the process with SIGXFSZ.
void IgnoreFileSizeSignal();

class Files {
  public:
    explicit Files(std::string directory = ".", FileOps& ops = PosixFileOps::Instance())
        : dir_(std::move(directory)), ops_(ops) {}

    const std::string& Directory() const { return dir_; }
    // The path of a program file name in the directory.
    std::string PathOf(const std::string& name) const;
    // The name as it stands on disk (trailing blanks of the extension dropped).
    static std::string DiskName(const std::string& name);

    // False only when the name is not there; any other failure throws.
    // False only when the name is not there; any other failure throws.
    bool Exists(const std::string& name) const;
    // Size in bytes; throws when the file cannot be examined.
    uint64_t Size(const std::string& name) const;
    std::string ReadAll(const std::string& name) const;
    // Text lines, each without its end: CR LF, LF or CR alone; a last line without an end counts.
    std::vector<std::string> ReadLines(const std::string& name) const;

    // Rewrites the whole file: temporary file in the same directory, fsync,
    // rename over the old one, fsync of the directory. Keeps the old file's
    // mode, group and (where permitted) owner. A file that may not be written
    // (mode 0444) is refused with EACCES, as a write to it would be.
    void WriteWhole(const std::string& name, const std::string& bytes) const;
    // Lines joined with CR LF, each ended by one.
    static std::string JoinLines(const std::vector<std::string>& lines);
    // Creates an empty file when none exists; fsyncs it and the directory.
    void CreateEmptyIfMissing(const std::string& name) const;
    // Writes bytes at the offset (creating the file when missing) and fsyncs it;
    // a write that fails is undone (old bytes back, file cut to its old length).
    void WriteAt(const std::string& name, uint64_t offset, const std::string& bytes) const;
    // Appends bytes (creating the file when missing) and fsyncs it.
    void Append(const std::string& name, const std::string& bytes) const;

    // Removes what whole-file writes of the files `names` left behind when
    // they were cut off (a crash, a kill): their temporary files, named as
    // MakeTemp names them. Only regular files of exactly that pattern go; one
    // that cannot be removed stays. Returns how many were removed.
    int RemoveLeftoverTemps(const std::vector<std::string>& names) const;

    // Whether a file can be made in the directory, and whether the free room
    // and the file-size limit cover `roomNeeded` and `largestFile`. Changes nothing.
    WriteCheck CheckWritable(uint64_t roomNeeded = kContestRoomBytes,
                             uint64_t largestFile = kLargestFileBytes) const;

  private:
    // The path a write goes to: `path`, or the end of its chain of symbolic links.
    std::string WriteTarget(const std::string& path, const std::string& disk) const;
    // Writes at `offset`, or at the end when `atEnd`; undone when it fails.
    void WriteRange(const std::string& name, bool atEnd, uint64_t offset,
                    const std::string& bytes) const;
    // WriteRange on the open file: the write, and its undo when it fails.
    void WriteUndoably(int fd, bool created, bool atEnd, uint64_t offset, const std::string& bytes,
                       const std::string& path, const std::string& disk) const;
    // 0 when the file at `path` may be written, else the errno a write would
    // give; the superuser too is refused a file without any write permission.
    int WriteRefusal(const std::string& path, const struct stat& st) const;
    void SyncDirectoryOf(const std::string& path, const std::string& disk) const;

    std::string dir_;
    FileOps& ops_;
};

}  // namespace teskalo
