#pragma once
// Start-up: the log name, the setup of a new log, the files, the main screen.

#include <optional>
#include <string>

#include "model/context.h"

namespace teskalo {

// The log name from a typed line or the command line: first 8 characters,
// blanks removed, upper case; empty when it holds a character that a file
// name may not ( ) * + , . / : ; < = > ? [ \ ] or that cannot leave the directory.
std::string CleanLogName(const std::string& line);

// Start-up, up to the entry loop. `logName` is the command-line
// parameter, already checked; without it the name is asked for.
void StartUp(Context& ctx, const std::optional<std::string>& logName);

}  // namespace teskalo
