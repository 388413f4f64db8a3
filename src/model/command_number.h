#pragma once
#include <optional>
#include <string>

namespace teskalo {
// The number argument of a command: an optional sign and at least one digit,
// nothing else; no value for an empty or malformed text.
std::optional<long> CommandNumber(const std::string& text);
}  // namespace teskalo
