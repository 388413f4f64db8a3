#include "platform/hamlib/link_thread.h"

#include <pthread.h>

namespace teskalo {

void LinkThread::Start(const char* name, std::function<void()> body) {
    if (thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
        woken_ = false;
    }
    thread_ = std::thread(std::move(body));
    pthread_setname_np(thread_.native_handle(), name);
}

void LinkThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LinkThread::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

bool LinkThread::Wait(std::chrono::milliseconds span) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, span, [this] { return stop_ || woken_; });
    woken_ = false;
    return !stop_;
}

bool LinkThread::Stopping() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

}  // namespace teskalo
