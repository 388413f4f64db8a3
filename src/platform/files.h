#pragma once
// Checked file access in the log's directory. Every operation that fails throws
// a RuntimeError naming the operation, the file and the error number. Names are
// used exactly as the program builds them, except that a trailing blank of an
// extension is dropped ("APRIL.50 " is APRIL.50), as the PC file system did.

#include <cstdint>
#include <string>
#include <vector>

namespace teskalo {

class Files {
  public:
    explicit Files(std::string directory = ".") : dir_(std::move(directory)) {}

    const std::string& Directory() const { return dir_; }
    // The path of a program file name in the directory.
    std::string PathOf(const std::string& name) const;
    // The name as it stands on disk (trailing blanks of the extension dropped).
    static std::string DiskName(const std::string& name);

    bool Exists(const std::string& name) const;
    // Size in bytes; throws when the file cannot be examined.
    uint64_t Size(const std::string& name) const;
    std::string ReadAll(const std::string& name) const;
    // Text lines, each without its end: CR LF, LF or CR alone; a last line without an end counts.
    std::vector<std::string> ReadLines(const std::string& name) const;

    // Rewrites the whole file: temporary file, fsync, rename over the old one.
    void WriteWhole(const std::string& name, const std::string& bytes) const;
    // Lines joined with CR LF, each ended by one.
    static std::string JoinLines(const std::vector<std::string>& lines);
    // Creates an empty file when none exists.
    void CreateEmptyIfMissing(const std::string& name) const;
    // Writes bytes at the offset (creating the file when missing) and fsyncs it.
    void WriteAt(const std::string& name, uint64_t offset, const std::string& bytes) const;
    // Appends bytes (creating the file when missing) and fsyncs it.
    void Append(const std::string& name, const std::string& bytes) const;

  private:
    std::string dir_;
};

}  // namespace teskalo
