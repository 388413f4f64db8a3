/*
 * Reads and writes whole files, or parts of them, by name through POSIX calls, with each name
 * mapped to a path by DiskName and PathOf. Failures are thrown through ThrowErrno with the step
 * and the name, and Fd closes the descriptor on the way out. The writers share one sequence: open,
 * WriteFully, Sync, then an explicit Close whose error is reported too. WriteWhole replaces a file
 * through a temporary one, while WriteAt and Append change it in place.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime_error.h"

namespace teskalo {

namespace {

// Closes the descriptor on every way out; a failing close is reported by Close().
class Fd {
  public:
    Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    void Close(const std::string& name) {
        int fd = fd_;
        // Cleared before the call, so the destructor does not close the same number again when
        // close fails; another thread may have been given it by then.
        fd_ = -1;
        if (::close(fd) != 0) ThrowErrno(errno, "close", name);
    }

  private:
    int fd_;
};

void WriteFully(int fd, const std::string& bytes, const std::string& name) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from `done`; an interrupting
        // signal just repeats the call.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "write", name);
        }
        done += static_cast<size_t>(n);
    }
}

void Sync(int fd, const std::string& name) {
    if (::fsync(fd) != 0) ThrowErrno(errno, "fsync", name);
}

}  // namespace

std::string Files::DiskName(const std::string& name) {
    // Only blanks at the end go: "LOG  " becomes "LOG", while " LOG" stays as it is.
    std::string disk = name;
    while (!disk.empty() && disk.back() == ' ') disk.pop_back();
    return disk;
}

std::string Files::PathOf(const std::string& name) const {
    return dir_ == "." ? DiskName(name) : dir_ + "/" + DiskName(name);
}

bool Files::Exists(const std::string& name) const {
    struct stat st {};
    // True for a directory as well, and false for any failure of stat, not just for a missing
    // file.
    return ::stat(PathOf(name).c_str(), &st) == 0;
}

uint64_t Files::Size(const std::string& name) const {
    struct stat st {};
    if (::stat(PathOf(name).c_str(), &st) != 0) ThrowErrno(errno, "stat", DiskName(name));
    if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "open", DiskName(name));
    return static_cast<uint64_t>(st.st_size);
}

std::string Files::ReadAll(const std::string& name) const {
    const std::string disk = DiskName(name);
    Fd fd(::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) ThrowErrno(errno, "open", disk);
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "read", disk);
        }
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
    // "A\r\nB\n\nC" gives A, B, an empty line and C. A line end at the very end of the data adds
    // no empty line, and a last line without one still counts.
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

void Files::WriteWhole(const std::string& name, const std::string& bytes) const {
    const std::string disk = DiskName(name);
    const std::string path = PathOf(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "create", disk);
    const std::string temp = path + ".new";
    // O_TRUNC empties a .new file that an interrupted run left. The open stands outside the try
    // because a failure here leaves nothing to remove.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) ThrowErrno(errno, "create", disk);
    try {
        // The order matters: the bytes are synced and the file closed before the rename, so the
        // name leads to the old content or to the complete new one, never to a half-written file.
        WriteFully(fd.Get(), bytes, disk);
        Sync(fd.Get(), disk);
        fd.Close(disk);
        if (::rename(temp.c_str(), path.c_str()) != 0) ThrowErrno(errno, "rename", disk);
    } catch (...) {
        ::unlink(temp.c_str());  // the old file stays as it was
        throw;
    }
}

void Files::CreateEmptyIfMissing(const std::string& name) const {
    const std::string disk = DiskName(name);
    // No O_TRUNC, so a file that exists keeps its content.
    Fd fd(::open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (fd.Get() < 0) ThrowErrno(errno, "create", disk);
    fd.Close(disk);
}

void Files::WriteAt(const std::string& name, uint64_t offset, const std::string& bytes) const {
    const std::string disk = DiskName(name);
    Fd fd(::open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (fd.Get() < 0) ThrowErrno(errno, "open", disk);
    // Bytes outside the written range stay as they are. An offset past the end is allowed and
    // leaves a gap that reads as zeros.
    if (::lseek(fd.Get(), static_cast<off_t>(offset), SEEK_SET) < 0)
        ThrowErrno(errno, "seek", disk);
    WriteFully(fd.Get(), bytes, disk);
    Sync(fd.Get(), disk);
    fd.Close(disk);
}

void Files::Append(const std::string& name, const std::string& bytes) const {
    const std::string disk = DiskName(name);
    Fd fd(::open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd.Get() < 0) ThrowErrno(errno, "open", disk);
    // A failure can leave part of the bytes at the end of the file; NetOutbox answers that by
    // writing its file whole the next time.
    WriteFully(fd.Get(), bytes, disk);
    Sync(fd.Get(), disk);
    fd.Close(disk);
}

}  // namespace teskalo
