#include "platform/term/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace teskalo {
namespace {

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Above the standard descriptors, closed on exec.
int DuplicateHigh(int fd) {
    return fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

// The same terminal as a new open file: its non-blocking mode is its own and
// does not change the reads of standard input, which share the old one.
int OpenNonBlocking(int fd) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// The largest frame: a full redraw of the screen with every attribute change.
constexpr rlim_t kLargestFrameBytes = 1 << 20;

bool CaptureFitsSizeLimit() {
    struct rlimit limit {};
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           limit.rlim_cur >= kLargestFrameBytes;
}

}  // namespace

TerminalOutput::TerminalOutput(Clock clock) : clock_(std::move(clock)) {}

TerminalOutput::~TerminalOutput() {
    Close();
}

FILE* TerminalOutput::Open(int terminalFd) {
    Close();
    libraryFd_ = DuplicateHigh(terminalFd);
    terminalCopyFd_ = DuplicateHigh(terminalFd);
    writerFd_ = OpenNonBlocking(terminalFd);
    writerShared_ = writerFd_ < 0;
    if (writerShared_) writerFd_ = DuplicateHigh(terminalFd);
    // A frame captured in memory counts against the file-size limit: under a
    // small one the library writes to the terminal itself, as without a memfd.
    if (CaptureFitsSizeLimit()) memoryFd_ = memfd_create("teskalo-screen", MFD_CLOEXEC);
    if (libraryFd_ >= 0) stream_ = fdopen(libraryFd_, "w");
    if (!stream_ || terminalCopyFd_ < 0 || writerFd_ < 0) {
        Close();
        return nullptr;
    }
    // Unbuffered: whatever the library writes lands where the descriptor points now.
    setvbuf(stream_, nullptr, _IONBF, 0);
    return stream_;
}

void TerminalOutput::Close() {
    if (stream_) {
        fclose(stream_);  // closes libraryFd_
        stream_ = nullptr;
        libraryFd_ = -1;
    }
    CloseFd(libraryFd_);
    CloseFd(terminalCopyFd_);
    CloseFd(writerFd_);
    CloseFd(memoryFd_);
    queue_.clear();
}

void TerminalOutput::Capture(const std::function<void()>& draw) {
    if (memoryFd_ < 0 || libraryFd_ < 0 || dup3(memoryFd_, libraryFd_, O_CLOEXEC) < 0) {
        draw();
        return;
    }
    struct PointBack {
        TerminalOutput& out;
        ~PointBack() { dup3(out.terminalCopyFd_, out.libraryFd_, O_CLOEXEC); }
    } pointBack{*this};
    draw();
    const off_t length = lseek(memoryFd_, 0, SEEK_CUR);
    if (length > 0) {
        std::string bytes(static_cast<size_t>(length), '\0');
        const ssize_t got = pread(memoryFd_, bytes.data(), bytes.size(), 0);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        Queue(bytes);
    }
    if (ftruncate(memoryFd_, 0) == 0) lseek(memoryFd_, 0, SEEK_SET);
}

void TerminalOutput::Queue(std::string_view bytes) {
    if (bytes.empty()) return;
    if (queue_.empty()) lastProgress_ = clock_();
    queue_.append(bytes);
}

bool TerminalOutput::WriteSome() {
    int flags = 0;
    if (writerShared_) {
        flags = fcntl(writerFd_, F_GETFL);
        fcntl(writerFd_, F_SETFL, flags | O_NONBLOCK);
    }
    bool progress = false;
    while (!queue_.empty()) {
        const ssize_t n = write(writerFd_, queue_.data(), queue_.size());
        if (n > 0) {
            queue_.erase(0, static_cast<size_t>(n));
            progress = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A terminal that is gone takes nothing ever again; the keyboard
        // notices the hang-up. Only a full one is waited for.
        if (n < 0 && errno != EAGAIN) queue_.clear();
        break;
    }
    if (writerShared_) fcntl(writerFd_, F_SETFL, flags);
    return progress;
}

bool TerminalOutput::Pump() {
    if (queue_.empty()) return true;
    if (writerFd_ < 0) {
        queue_.clear();
        return true;
    }
    if (WriteSome()) lastProgress_ = clock_();
    return queue_.empty();
}

std::chrono::milliseconds TerminalOutput::StalledFor() const {
    if (queue_.empty()) return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - lastProgress_);
}

void TerminalOutput::Drain(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Pump()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd p{writerFd_, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    }
}

}  // namespace teskalo
