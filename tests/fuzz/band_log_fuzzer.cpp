// Any bytes as the 144 MHz log: the band is switched to it, which loads the
// records, scores them and draws the log window and the statistics. A file
// that is no whole number of records must be refused with a RuntimeError and
// left as it was; nothing may crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/band_log.h"
#include "platform/files/runtime_error.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace teskalo;
    // One context for the whole run: every input loads over what the last left.
    static test::Harness h;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    h.Ctx.Log.LogName = "FUZZ";
    h.WriteFile("FUZZ.144", bytes);
    try {
        SwitchBandFile(h.Ctx, 2);
    } catch (const RuntimeError&) {
        if (size % kQsoRecordSize == 0) __builtin_trap();  // a whole file refused
    }
    if (h.ReadFile("FUZZ.144") != bytes) __builtin_trap();  // loading changed the file
    return 0;
}
