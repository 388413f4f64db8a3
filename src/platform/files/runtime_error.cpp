/*
 * Builds the exception for a failed file operation; its what() text joins the same parts the
 * accessors return singly.
 */
#include "platform/files/runtime_error.h"

#include <cstring>

namespace teskalo {

// The base is initialised first, so the message copies the strings before the moves empty them.
RuntimeError::RuntimeError(int code, std::string operation, std::string file, std::string reason)
    : std::runtime_error("Runtime error " + std::to_string(code) + ": " + operation + " " + file +
                         ": " + reason),
      code_(code),
      operation_(std::move(operation)),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

void ThrowErrno(int err, const std::string& operation, const std::string& file) {
    throw RuntimeError(err, operation, file, std::strerror(err));
}

}  // namespace teskalo
