#include "app/startup.h"

#include "app/band_change.h"
#include "app/call_database_view.h"
#include "app/check_duplicate.h"
#include "app/command_interpreter.h"
#include "app/disk_warning.h"
#include "app/main_header.h"
#include "app/net_station.h"
#include "app/port_message.h"
#include "app/station_links.h"
#include "app/station_setup.h"
#include "app/statistics_panel.h"
#include "app/voice_keys.h"
#include "database/band_log.h"
#include "database/call_loc_database.h"
#include "database/contact_extras_file.h"
#include "database/parameter_file.h"
#include "database/settings_file.h"
#include "keyer/key_port.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"
#include "model/band_table.h"
#include "model/text_services.h"
#include "platform/files/log_lock.h"
#include "platform/files/runtime_error.h"
#include "platform/term/pc_colour.h"
#include "reports/cabrillo_export.h"
#include "reports/contest_report.h"
#include "reports/edi_export.h"
#include "reports/print_log.h"
#include "scoring/scoring.h"
#include "scoring/statistics.h"
#include "screen/bottom_line.h"
#include "screen/log_window.h"
#include "screen/message_line.h"
#include "screen/time_dialogs.h"

namespace teskalo {

namespace {

constexpr std::string_view kRefusedInLogName = "()*+,./:;<=>?[\\]";
// A skipped line's message runs on the bottom line to the check window's edge.
constexpr int kBottomLineLastColumn = 60;

// Every distance and score would silently count from 0, 0: the operator is
// told before the contest starts, and a key closes the box.
void TellDamagedOwnLocator(Context& ctx) {
    const std::string& loc = ctx.Station.OwnLocator;
    const std::string what =
        loc.empty() ? "missing" : std::string("'").append(loc, 0, 8) + "' not valid";
    MessageBox(ctx, "Own locator " + what + ": QRB from 0 N 0 E", "LOCATOR");
    SelectLogWindow(ctx);
}

constexpr int kExitLogInUse = 1;

std::string AskLogName(Context& ctx) {
    ctx.Con.NewLine();
    ctx.Con.Write("Enter file name (max. 8 char) : ");
    std::string name;
    while (name.empty()) name = CleanLogName(ctx.Con.ReadLine(ctx.Keys, 255));
    return name;
}

// The settings and the per-contact extras, before anything is drawn in the
// layout they choose. Returns what damaged lines were skipped, to be shown.
std::vector<std::string> ReadLogExtras(Context& ctx) {
    LogSettingsLoad settings = ReadLogSettings(ctx.Disk, ctx.Log.LogName);
    ContactExtrasLoad extras = ReadContactExtras(ctx.Disk, ctx.Log.LogName);
    ctx.Settings = std::move(settings.Settings);
    ctx.Extras = std::move(extras.Extras);
    std::vector<std::string> messages = std::move(settings.Messages);
    messages.insert(messages.end(), extras.Messages.begin(), extras.Messages.end());
    return messages;
}

// The first skipped line; the count leads, as the line's text may be cut.
void ShowSkippedLines(Context& ctx, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    std::string text = "  ";
    if (messages.size() > 1) text += "(1 of " + std::to_string(messages.size()) + ") ";
    BottomLineMessage(ctx, text + messages.front(), kBottomLineLastColumn);
}

// Every file of this log that is written whole, as a crash or a kill may have
// cut its write off and left the temporary file. CALL_LOC.DAT is shared by the
// logs of the directory: while another of them is open its temporary file may
// be that copy's write in progress, so it stays.
int RemoveLeftoverTempFiles(Context& ctx) {
    const std::string& log = ctx.Log.LogName;
    std::vector<std::string> names = {log + ".PAR",          ContactExtrasFileName(log),
                                      SettingsFileName(log), log + ".OUT",
                                      log + ".NET",          log + ".ADI",
                                      log + ".LXT",          CabrilloFileName(log)};
    for (int band = 1; band <= kBandCount; ++band) {
        names.push_back(BandLogFileName(log, band));
        names.push_back(ReportFileName(log, band));
        names.push_back(PrintLogFileName(log, band));
        names.push_back(EdiFileName(log, band));
    }
    if (!LogLock::OtherLogInUse(ctx.Disk.Directory(), log + ".LCK")) names.push_back(kCallLocFile);
    return ctx.Disk.RemoveLeftoverTemps(names);
}

void ShowLeftoversRemoved(Context& ctx, int removed) {
    if (removed == 0) return;
    BottomLineMessage(ctx,
                      "  " + std::to_string(removed) + " leftover temporary file" +
                          (removed == 1 ? "" : "s") + " removed",
                      kBottomLineLastColumn);
}

// Before any file of the log is looked at: a second copy on the log touches none.
void LockTypedLogName(Context& ctx) {
    if (ctx.Lock.Acquire(ctx.Disk.Directory(), ctx.Log.LogName)) return;
    throw ProgramExit{kExitLogInUse, "teskalo: " + ctx.Lock.Refusal(ctx.Log.LogName)};
}

}  // namespace

std::string CleanLogName(const std::string& line) {
    std::string name;
    for (char c : line.substr(0, 8)) {
        if (c == ' ') continue;
        auto u = static_cast<unsigned char>(c);
        // Control characters would make a file name no shell shows plainly.
        if (kRefusedInLogName.find(c) != std::string_view::npos || u < 32 || u == 127) return "";
        name.push_back(c);
    }
    // Only a..z: a CP437 letter above 127 must not change with the locale.
    return UpperAscii(name);
}

void StartUp(Context& ctx, const std::optional<std::string>& logName) {
    Logbook& log = ctx.Log;
    // Esc and Ctrl-G stop the CW on every screen: the keyboard hands each
    // stop key to the keyer before the screen that reads it.
    ctx.Keys.SetStopKeyHook([&ctx] { return StopKeyPressed(ctx); });
    ctx.Con.Window(1, 1, kScreenColumns, kScreenRows);
    ctx.Con.ClrScr();
    AllocateLogbook(ctx);
    ResetBandState(ctx);

    log.LogName = logName ? *logName : AskLogName(ctx);
    if (!logName) LockTypedLogName(ctx);
    const int leftovers = RemoveLeftoverTempFiles(ctx);
    ReadNetSettings(ctx);
    log.CurrentBand = 2;
    log.ParFileName = log.LogName + ".PAR";
    log.LogFileName = BandLogFileName(log.LogName, log.CurrentBand);
    if (!ctx.Disk.Exists(log.ParFileName)) StationSetup(ctx);
    const std::vector<std::string> skipped = ReadLogExtras(ctx);

    ctx.Con.Window(1, 1, kScreenColumns, kScreenRows);
    ctx.Con.TextBackground(colour::kBlack);
    ctx.Con.ClrScr();
    DrawLogFrame(ctx);
    const bool ownLocatorGood = !ctx.Disk.Exists(log.ParFileName) || ReadParameterFile(ctx);
    if (ctx.Disk.Exists(log.LogFileName)) {
        LoadBandLog(ctx);
        DrawLogWindow(ctx);
    }
    if (OpenCallDatabase(ctx)) TellCallDatabaseTooLong(ctx);
    DrawStatistics(ctx);
    const PortSelection port = SelectPortByRegister(ctx);
    NoteVoiceMode(ctx);
    StartStationLinks(ctx);
    DrawMainHeader(ctx, port.Name);
    OpenNetLink(ctx);

    {
        TickGuard guard(ctx.TickMutex);
        ctx.Keyer.SidetoneOn = true;
    }
    CommandInterpreter(ctx, "HELP");
    CheckDuplicate(ctx, "", "");
    // After the check window is cleared, so that they stay; a port that
    // cannot key and a full log matter more and are shown over the sidetone.
    if (!ctx.Tone->HasDevice()) BottomLineMessage(ctx, "  No sound device: sidetone silent");
    ShowLeftoversRemoved(ctx, leftovers);
    ShowPortOpenFailure(ctx, port);
    ShowSkippedLines(ctx, skipped);
    ReportLogCapacity(ctx);
    ShowStationLinkSettingErrors(ctx);
    if (!ownLocatorGood) TellDamagedOwnLocator(ctx);
    WarnIfFilesMayFail(ctx);  // last: a contest that cannot be saved matters most
    SelectLogWindow(ctx);
    InstallTicks(ctx);
    GmtDialog(ctx);
}

}  // namespace teskalo
