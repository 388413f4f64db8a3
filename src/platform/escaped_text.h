#pragma once
// Text from outside the program (the command line, the environment) made safe
// to print on a terminal: control bytes and everything outside printable ASCII
// become \xHH, a backslash becomes \\, so no escape sequence gets through.

#include <string>
#include <string_view>

namespace teskalo {

std::string EscapedText(std::string_view text);

}  // namespace teskalo
