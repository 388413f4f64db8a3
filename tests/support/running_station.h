#pragma once
// A station with a parameter file that runs the real program headless: start-up
// with the log name APRIL, then the entry loop on the scripted keys.

#include <string>

#include "app/entry_loop.h"
#include "app/startup.h"
#include "platform/files/runtime_error.h"
#include "support/harness.h"

namespace teskalo::test {

struct RunningStation : Harness {
    explicit RunningStation(bool dbaseOn = false) {
        std::string par = ParameterFileText("QA1AB", "JO59JW");
        if (dbaseOn) par.replace(par.rfind("FALSE"), 5, "TRUE");
        WriteFile("APRIL.PAR", par);
        // Esc closes the help shown at start-up. Start-up then discards the
        // type-ahead when it sets the keyer timing: the operator's keys come
        // after that, and Esc closes the clock confirmation.
        Keys.Esc().Pause(1).Esc();
    }

    // Returns the exit code when the program quit, -1 when the keys ran out.
    int Run() {
        try {
            StartUp(Ctx, std::string("APRIL"));
            RunEntryLoop(Ctx);
        } catch (const ScriptExhausted&) {
            return -1;
        } catch (const ProgramExit& e) {
            return e.Code;
        }
        return -2;
    }

    // One contact typed on the entry row: call, the preset reports, locator.
    RunningStation& Contact(const std::string& call, const std::string& loc) {
        Keys.Type(call).Enter().Enter().Enter().Type(loc).Enter();
        return *this;
    }
    RunningStation& Quit() {
        Keys.Ext(key::kAltX).Type("y");
        return *this;
    }
};

}  // namespace teskalo::test
