/*
 * Runs a body on its own thread and lets others cut its sleep short through an eventfd. The
 * eventfd keeps its count until read, so a wake sent while the body is busy ends its next Wait
 * instead of being lost.
 */
#include "platform/hamlib/link_thread.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace teskalo {

LinkThread::LinkThread() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

LinkThread::~LinkThread() {
    Stop();
    if (fd_ >= 0) close(fd_);
}

void LinkThread::Start(const char* name, std::function<void()> body) {
    if (thread_.joinable()) return;
    stop_ = false;
    // Drains a wake left by an earlier Stop, which would cut the new body's first Wait short.
    uint64_t stale = 0;
    if (fd_ >= 0) [[maybe_unused]]
        const ssize_t n = read(fd_, &stale, sizeof stale);
    thread_ = std::thread(std::move(body));
    pthread_setname_np(thread_.native_handle(), name);
}

void LinkThread::Stop() {
    // Set before the wake: a body woken earlier could see the flag clear and sleep again.
    stop_ = true;
    Wake();
    if (thread_.joinable()) thread_.join();
}

void LinkThread::Wake() {
    if (fd_ < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

bool LinkThread::Wait(std::chrono::milliseconds span) {
    using std::chrono::milliseconds;
    const auto end = std::chrono::steady_clock::now() + span;
    while (!stop_) {
        const auto left =
            std::chrono::duration_cast<milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= milliseconds::zero()) break;
        if (fd_ < 0) {
            std::this_thread::sleep_for(std::min(left, milliseconds(5)));
            continue;
        }
        pollfd p{fd_, POLLIN, 0};
        // The cast cut the rest to whole milliseconds, so one is added: 199.7 ms became 199 and
        // polls for 200, not ending early.
        const int ready = poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
            break;
        }
        if (ready == 0 || errno != EINTR) break;  // EINTR: wait out the rest
    }
    return !stop_;
}

bool LinkThread::Stopping() const {
    return stop_;
}

}  // namespace teskalo
