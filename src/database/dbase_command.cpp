#include "database/dbase_command.h"

#include "database/call_loc_database.h"
#include "screen/header_status.h"

namespace teskalo {

void DbaseCommand(Context& ctx) {
    bool& on = ctx.Station.DbaseOn;
    on = !on;
    const bool present = ctx.Disk.Exists(kCallLocFile);
    if (on && present) {
        LoadCallDatabase(ctx);
    } else if (on) {
        // No file to load: an empty database, so lookups and learning work and
        // the save at quit creates the file.
        StartEmptyCallDatabase(ctx);
    } else {
        // Entries learnt since an empty start are saved even though the file is
        // missing now; SaveCallDatabase never writes entries that were not loaded.
        SaveCallDatabase(ctx);
        ReleaseCallDatabase(ctx);
    }
    WriteHeaderStatus(ctx, HeaderField::Dbase, on ? "ON" : "OFF");
}

}  // namespace teskalo
