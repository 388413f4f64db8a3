#pragma once
// Which rig and which rotator the program talks to through hamlib, as the
// environment names them: TESKALO_RIG / TESKALO_ROTATOR = MODEL[:DEVICE], MODEL
// a hamlib model number (1 the dummy, 2 a rigctld/rotctld over the network),
// DEVICE a serial device or host:port. Unset or empty: no rig, no rotator.

#include <chrono>
#include <optional>
#include <string>

namespace teskalo {

struct HamlibTarget {
    int Model = 0;
    std::string Device;  // empty: the model's own default
};

struct HamlibSetting {
    std::optional<HamlibTarget> Target;  // none when unset or refused
    std::string Error;                   // why a set value was refused, for the bottom line
};

// Parses the value of the variable `name` (nullptr when unset). The device is
// everything after the first colon, so "2:localhost:4532" is model 2 at
// localhost:4532.
HamlibSetting ParseHamlibSetting(const char* name, const char* value);

// How often a link asks its peer and how long it waits for one answer.
struct LinkTiming {
    std::chrono::milliseconds Poll{200};    // five readings a second
    std::chrono::milliseconds Idle{2000};   // rotator standing still: little to see, little to wake
    std::chrono::milliseconds Retry{3000};  // after a failure, before opening again
    int AnswerTimeoutMs = 500;              // one hamlib read, no retries
};

}  // namespace teskalo
