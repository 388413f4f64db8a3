// Any bytes as CALL_LOC.DAT: it is loaded with the database on (with room for
// as few entries as the first byte says, so the too-long file is reached too),
// a call is looked up and learnt, and the database saved. What was saved must
// load back as the same entries.

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/call_loc_database.h"
#include "platform/files/runtime_error.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace teskalo;
    if (size == 0) return 0;
    // One context for the whole run: every input loads over what the last left.
    static test::Harness h;
    h.Ctx.Db.DbCapacity = data[0] == 0 ? kMaxDatabaseEntries : data[0];
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    h.WriteFile(kCallLocFile, file);
    h.Ctx.Station.DbaseOn = true;
    // Each message box the too-long file brings waits for a key.
    while (h.Keys.Remaining() < 2) h.Keys.Esc();
    OpenCallDatabase(h.Ctx);
    // A call as the CALL field takes it: no line end in it.
    const std::string call = file.substr(0, std::min<size_t>(file.find_first_of("\r\n"), 8));
    LookupCall(h.Ctx, call);
    AddCallLocator(h.Ctx, call, "JO59JW");
    const bool complete = h.Ctx.Db.LinesInFile <= h.Ctx.Db.DbCount;
    SaveCallDatabase(h.Ctx);
    if (!complete) {
        if (h.ReadFile(kCallLocFile) != file) __builtin_trap();  // kept as it was
        return 0;
    }
    const std::vector<std::string> saved(h.Ctx.Db.Entries.begin(),
                                         h.Ctx.Db.Entries.begin() + h.Ctx.Db.DbCount);
    LoadCallDatabase(h.Ctx);
    if (std::vector<std::string>(h.Ctx.Db.Entries.begin(),
                                 h.Ctx.Db.Entries.begin() + h.Ctx.Db.DbCount) != saved)
        __builtin_trap();
    return 0;
}
