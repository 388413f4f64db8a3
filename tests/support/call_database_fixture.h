#pragma once
// A harness with the call/locator database switched on, loading a file of
// the test's own, and the small file several database tests start from.

#include <string>

#include "database/call_loc_database.h"
#include "support/harness.h"

namespace teskalo::test {

inline const std::string kQ1xyzFile = "Q1XYZ   JO59JW\r\nQ1XYZ   JO69AB\r\n";

struct Db : Harness {
    Db() { Ctx.Station.DbaseOn = true; }
    void Load(const std::string& bytes) {
        WriteFile("CALL_LOC.DAT", bytes);
        OpenCallDatabase(Ctx);
    }
    // The entry row's locator, as a lookup filled it.
    std::string Loc() const { return Ctx.Log.Slot(Ctx.Log.NextQso).Loc.Str(); }
};

}  // namespace teskalo::test
