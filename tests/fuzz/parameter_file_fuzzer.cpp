// Any bytes as a parameter file: it is read (or refused with a RuntimeError)
// and the header drawn from it. What it reads must survive being written and
// read back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/main_header.h"
#include "database/parameter_file.h"
#include "platform/files/runtime_error.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace teskalo;
    // One context for the whole run: every input loads over what the last left.
    static test::Harness h;
    h.Ctx.Log.ParFileName = "FUZZ.PAR";
    h.WriteFile("FUZZ.PAR", std::string(reinterpret_cast<const char*>(data), size));
    try {
        ReadParameterFile(h.Ctx);
    } catch (const RuntimeError&) {
        return 0;
    }
    DrawMainHeader(h.Ctx, "COM1");
    const std::vector<std::string> lines = ParameterFileLines(h.Ctx);
    WriteParameterFile(h.Ctx);
    ReadParameterFile(h.Ctx);
    if (ParameterFileLines(h.Ctx) != lines) __builtin_trap();
    return 0;
}
