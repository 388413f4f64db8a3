#include "app/confirm_quit.h"

#include "app/net_station.h"
#include "app/revised_contact.h"
#include "app/station_links.h"
#include "database/band_log.h"
#include "database/call_loc_database.h"
#include "database/contact_extras_file.h"
#include "database/parameter_file.h"
#include "database/settings_file.h"
#include "keyer/key_port.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"
#include "platform/pc_colour.h"
#include "platform/runtime_error.h"
#include "screen/log_window.h"

namespace teskalo {

void Shutdown(Context& ctx) {
    LeaveContact(ctx);  // a changed earlier contact is saved scored
    // The key line goes up and the ticks stop before any file is written.
    AbortSending(ctx);
    ReleasePortAtQuit(ctx);
    RemoveTicks(ctx);
    ShutdownStationLinks(ctx);
    ctx.Con.TextColor(colour::kLightGray);
    ctx.Con.SetTextAttr(7);
    ctx.Con.Window(1, 1, kScreenColumns, kScreenRows);
    ctx.Con.ClrScr();
    WriteParameterFile(ctx);
    SaveBandLog(ctx);
    SaveContactExtras(ctx.Disk, ctx.Log.LogName, ctx.Extras);
    SaveLogSettings(ctx.Disk, ctx.Log.LogName, ctx.Settings);
    if (ctx.Station.DbaseOn) SaveCallDatabase(ctx);
    CloseNetLink(ctx);
}

void ConfirmQuit(Context& ctx) {
    ctx.Popups.OpenPopup(ctx.Con, 18, 22, 45, 24, " QUIT ", 12, 14);
    ctx.Con.ClrScr();
    ctx.Con.GotoXY(2, 1);
    ctx.Con.Write("  Are you sure ?  (Y/N) ");
    ctx.Con.GotoXY(21, 1);
    const int k = ctx.Keys.ReadWholeKey();  // an extended key answers "no" as a whole
    ctx.Popups.ClosePopup(ctx.Con);
    if (k == 'Y' || k == 'y' || k == 13) {
        Shutdown(ctx);
        throw ProgramExit{0};
    }
    // "No": the row is left as it is. The field the operator came from is
    // entered again and shows its own text; blanking the CALL columns here
    // would leave the call and the report blank on screen from RS, RR or LOC.
    SelectLogWindow(ctx);
}

}  // namespace teskalo
