#pragma once
// Output to the terminal that never blocks the program. A terminal that stops
// reading (a frozen SSH link, a held pane, flow control) would otherwise stop
// the main loop inside a write, with the keyer still sending. The terminal
// library writes each update into a memory file instead of the terminal; the
// bytes are then written to the terminal without blocking, and what it does
// not take yet waits for the next try. How long it has taken nothing is the
// "stall" the program can act on.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace teskalo {

class TerminalOutput {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit TerminalOutput(Clock clock = std::chrono::steady_clock::now);
    ~TerminalOutput();  // Close()
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    // Sets up the output to the terminal on `terminalFd` (not taken over).
    // Returns the stream the terminal library is to write to: a duplicate of
    // the terminal, so its mode and size calls still reach it. Nothing when
    // no descriptor could be had.
    FILE* Open(int terminalFd);
    // Closes the stream and the descriptors of Open; drops what is queued.
    void Close();

    // Runs `draw`, in which the library writes to the stream of Open, with
    // that stream pointing at the memory file; queues what it wrote. Without
    // a memory file the library writes straight to the terminal.
    void Capture(const std::function<void()>& draw);
    // Queues bytes of the program's own (a cursor shape sequence).
    void Queue(std::string_view bytes);
    // Writes as much of the queue as the terminal takes now, without waiting.
    // True when the queue is empty afterwards.
    bool Pump();
    bool Pending() const { return !queue_.empty(); }
    // The descriptor the queue is written to, to poll for POLLOUT (-1: none).
    int WriterFd() const { return writerFd_; }
    // How long the terminal has taken no byte of a waiting queue (0 when the
    // queue is empty).
    std::chrono::milliseconds StalledFor() const;
    // Pumps until the queue is empty or `limit` has passed (the end of the run).
    void Drain(std::chrono::milliseconds limit);

  private:
    bool WriteSome();

    Clock clock_;
    FILE* stream_ = nullptr;     // the library's, on libraryFd_
    int libraryFd_ = -1;         // the terminal, or the memory file while capturing
    int terminalCopyFd_ = -1;    // the terminal, to point libraryFd_ back at it
    int writerFd_ = -1;          // the terminal, opened anew without blocking
    bool writerShared_ = false;  // writerFd_ shares the terminal's blocking mode
    int memoryFd_ = -1;
    std::string queue_;
    std::chrono::steady_clock::time_point lastProgress_{};
};

}  // namespace teskalo
