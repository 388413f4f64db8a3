// Any bytes as the log's per-contact file: it is read (damaged lines skipped
// with a message, never a crash), written back whole and read again, which
// must give the same extras without a message.

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/contact_extras_file.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace teskalo;
    static test::Harness h;
    h.WriteFile("FUZZ.QSX", std::string(reinterpret_cast<const char*>(data), size));
    const ContactExtrasLoad first = ReadContactExtras(h.Disk, "FUZZ");
    SaveContactExtras(h.Disk, "FUZZ", first.Extras);
    const ContactExtrasLoad again = ReadContactExtras(h.Disk, "FUZZ");
    if (!again.Messages.empty()) __builtin_trap();
    if (!(again.Extras == first.Extras)) __builtin_trap();
    return 0;
}
