#pragma once
// A failed file operation. It carries what the operator must be told: the error
// number, the operation and the file. The top level stops the ticks, releases
// the key line, restores the terminal, reports it and exits non-zero.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace teskalo {

// Error numbers for failures that have no errno of their own.
inline constexpr int kErrorDiskRead = 100;   // a short or damaged record
inline constexpr int kErrorBadNumber = 106;  // a text where a number must stand
inline constexpr int kErrorOutOfMemory = 203;

class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(int code, std::string operation, std::string file, std::string reason);
    int Code() const { return code_; }
    const std::string& Operation() const { return operation_; }
    const std::string& File() const { return file_; }
    const std::string& Reason() const { return reason_; }

  private:
    int code_;
    std::string operation_, file_, reason_;
};

// Throws a RuntimeError for errno `err` (strerror gives the reason).
[[noreturn]] void ThrowErrno(int err, const std::string& operation, const std::string& file);

// The program ends with this exit code: normally (after the quit
// confirmation), or refusing to go on with a message for standard error,
// printed once the terminal is restored.
struct ProgramExit {
    ProgramExit(int code = 0, std::string message = {}) : Code(code) {
        if (!message.empty()) Messages.push_back(std::move(message));
    }
    ProgramExit(int code, std::vector<std::string> messages)
        : Code(code), Messages(std::move(messages)) {}
    int Code;
    // Told on standard error once the terminal is restored (a refusal, files left unwritten).
    std::vector<std::string> Messages;
};

}  // namespace teskalo
