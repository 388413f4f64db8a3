#pragma once
// Small services the rig and rotator links share around libhamlib.

#include <mutex>
#include <string>

namespace teskalo {

// The program's one way into hamlib. Hamlib keeps its diagnostics in
// process-wide buffers without a lock, so the rig and rotator threads never
// call it at the same time: each holds the gate they share for every hamlib
// call. Making the gate also silences hamlib, whose diagnostics would go to
// stderr, the terminal the program draws on. One per program, in the context.
class HamlibGate {
  public:
    HamlibGate();
    HamlibGate(const HamlibGate&) = delete;
    HamlibGate& operator=(const HamlibGate&) = delete;

    std::mutex Mutex;
};

// The text of a hamlib error code (negative or positive), one line.
std::string HamlibErrorText(int code);

}  // namespace teskalo
