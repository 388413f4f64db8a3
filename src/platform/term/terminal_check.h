#pragma once
// Whether the terminal named by TERM can show the program, asked before the
// terminal is touched, so that an unusable one gets a one-line answer and
// exit status 1 instead of a half set-up screen.

#include <string>

namespace teskalo {

// Empty when the terminal type `term` (the value of TERM, nullptr when unset)
// is known and can address the cursor; otherwise the problem in one line.
std::string TerminalProblem(const char* term);

}  // namespace teskalo
