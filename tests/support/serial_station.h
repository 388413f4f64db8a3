#pragma once
// A running station whose settings file has the received-number field on.

#include <string>

#include "support/running_station.h"

namespace teskalo::test {

struct SerialStation : RunningStation {
    SerialStation() { WriteFile("APRIL.SET", "SERIAL=ON\r\n"); }
    // Call, the preset reports, the received number, the locator.
    SerialStation& Contact(const std::string& call, const std::string& nr, const std::string& loc) {
        Keys.Type(call).Enter().Enter().Enter().Type(nr).Enter().Type(loc).Enter();
        return *this;
    }
};

}  // namespace teskalo::test
