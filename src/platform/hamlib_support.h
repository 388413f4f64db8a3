#pragma once
// Small services the rig and rotator links share around libhamlib.

#include <string>

namespace teskalo {

// Hamlib writes its diagnostics to stderr, which is the terminal the program
// draws on: they are dropped. Call before the first hamlib handle is made.
void QuietHamlib();
// The text of a hamlib error code (negative or positive), one line.
std::string HamlibErrorText(int code);

}  // namespace teskalo
