#include "database/dbase_command.h"

#include "database/call_loc_database.h"

namespace teskalo {

bool ToggleCallDatabase(Context& ctx) {
    bool& on = ctx.Station.DbaseOn;
    on = !on;
    const bool present = ctx.Disk.Exists(kCallLocFile);
    if (on && present) return LoadCallDatabase(ctx);
    if (on) {
        // No file to load: an empty database, so lookups and learning work and
        // the save at quit creates the file.
        StartEmptyCallDatabase(ctx);
        return false;
    }
    // Entries learnt since an empty start are saved even though the file is
    // missing now; SaveCallDatabase never writes entries that were not loaded.
    bool tooLong = false;
    try {
        tooLong = SaveCallDatabase(ctx);
    } catch (...) {
        on = true;  // still on, so the entries learnt are written at quit
        throw;
    }
    ReleaseCallDatabase(ctx);
    return tooLong;
}

}  // namespace teskalo
