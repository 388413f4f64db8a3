#include "app/confirm_quit.h"

#include "app/call_database_view.h"
#include "app/net_station.h"
#include "app/revised_contact.h"
#include "app/stop_threads.h"
#include "app/unsaved_writes.h"
#include "database/band_log.h"
#include "database/call_loc_database.h"
#include "database/contact_extras_file.h"
#include "database/parameter_file.h"
#include "database/settings_file.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"
#include "platform/files/runtime_error.h"
#include "platform/term/pc_colour.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

// Each file on its own: a full disk for one must not cost the others.
std::vector<std::string> WriteAllFiles(Context& ctx) {
    std::vector<std::string> failures;
    auto write = [&](auto&& save) {
        try {
            save();
        } catch (const RuntimeError& e) {
            ReportFileFailure(ctx, e);
            failures.push_back(FileFailureText(e).substr(2));
        }
    };
    write([&] { LeaveContact(ctx); });  // a changed earlier contact is saved scored
    write([&] { WriteParameterFile(ctx); });
    write([&] { SaveBandLog(ctx); });
    write([&] { SaveContactExtras(ctx.Disk, ctx.Log.LogName, ctx.Extras); });
    write([&] { SaveLogSettings(ctx.Disk, ctx.Log.LogName, ctx.Settings); });
    if (ctx.Station.DbaseOn)
        write([&] {
            if (SaveCallDatabase(ctx)) TellCallDatabaseTooLong(ctx);
        });
    write([&] { FlushNetOutbox(ctx); });  // what it kept back goes out at the next start
    if (failures.empty()) ctx.Unsaved = {};
    return failures;
}

// Y, y or Enter to the question in the QUIT box.
bool AnsweredYes(Context& ctx, const std::string& question) {
    ctx.Popups.OpenPopup(ctx.Con, 18, 22, 45, 24, " QUIT ", 12, 14);
    ctx.Con.ClrScr();
    ctx.Con.GotoXY(2, 1);
    ctx.Con.Write(question);
    ctx.Con.GotoXY(static_cast<int>(question.size()) - 3, 1);
    const PcKey k = ctx.Keys.Read();  // an extended key answers "no"
    ctx.Popups.ClosePopup(ctx.Con);
    return k == Char('Y') || k == Char('y') || k == Char(key::kEnter);
}

[[noreturn]] void LeaveProgram(Context& ctx, ProgramExit exit) {
    StopThreads(ctx);
    ctx.Con.TextColor(colour::kLightGray);
    ctx.Con.SetTextAttr(7);
    ctx.Con.Window(1, 1, kScreenColumns, kScreenRows);
    ctx.Con.ClrScr();
    throw exit;
}

}  // namespace

std::vector<std::string> Shutdown(Context& ctx) {
    // The key line goes up and the ticks stop before any file is written.
    AbortSending(ctx);
    RemoveTicks(ctx);
    return WriteAllFiles(ctx);
}

void ConfirmQuit(Context& ctx) {
    const uint8_t attr = ctx.Con.TextAttr();
    if (AnsweredYes(ctx, "  Are you sure ?  (Y/N) ")) {
        std::vector<std::string> failures = Shutdown(ctx);
        if (failures.empty()) LeaveProgram(ctx, ProgramExit{0});
        // The failure is on the bottom line, below the box, which is drawn as before.
        ctx.Con.SetTextAttr(attr);
        if (AnsweredYes(ctx, "  Not saved! Quit? (Y/N)")) {
            for (std::string& f : failures) f = "teskalo: not saved: " + f;
            LeaveProgram(ctx, ProgramExit{1, std::move(failures)});
        }
        ResumeTicks(ctx);
    }
    // "No": the row is left as it is. The field the operator came from is
    // entered again and shows its own text; blanking the CALL columns here
    // would leave the call and the report blank on screen from RS, RR or LOC.
    SelectLogWindow(ctx);
}

}  // namespace teskalo
