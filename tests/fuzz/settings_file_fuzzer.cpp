// Any bytes as the log's settings file: it is read (damaged lines skipped with
// a message, never a crash), written back whole and read again, which must
// give the same settings without a message.

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/settings_file.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace teskalo;
    static test::Harness h;
    h.WriteFile("FUZZ.SET", std::string(reinterpret_cast<const char*>(data), size));
    const LogSettingsLoad first = ReadLogSettings(h.Disk, "FUZZ");
    SaveLogSettings(h.Disk, "FUZZ", first.Settings);
    const LogSettingsLoad again = ReadLogSettings(h.Disk, "FUZZ");
    if (!again.Messages.empty()) __builtin_trap();
    if (!(again.Settings == first.Settings)) __builtin_trap();
    return 0;
}
