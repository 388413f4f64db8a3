#pragma once
// The failures of a link as the operator should hear of them: the first
// failure of a spell once (a retry that fails again says nothing new), and
// that the device is back when a retry succeeds. Not thread-safe by itself:
// the link keeps it under its snapshot mutex.

#include <cstdint>
#include <optional>
#include <string>

namespace teskalo {

class LinkHealth {
  public:
    // The device opened; `backText` becomes the message when it had failed.
    void Opened(const std::string& backText) {
        if (failing_) message_ = backText;
        failing_ = false;
    }
    // A failure: counted and made the message only when it starts a spell.
    void Failed(const std::string& text) {
        if (failing_) return;
        failing_ = true;
        ++failures_;
        error_ = text;
        message_ = text;
    }
    // The message not yet taken, once.
    std::optional<std::string> TakeMessage() {
        std::optional<std::string> m = std::move(message_);
        message_.reset();
        return m;
    }
    uint32_t Failures() const { return failures_; }
    const std::string& Error() const { return error_; }

  private:
    bool failing_ = false;
    uint32_t failures_ = 0;
    std::string error_;
    std::optional<std::string> message_;
};

}  // namespace teskalo
