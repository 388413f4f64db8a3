#include "app/command_interpreter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/band_change.h"
#include "app/call_database_view.h"
#include "app/confirm_quit.h"
#include "app/field_editor.h"
#include "app/help_screen.h"
#include "app/keyer_display.h"
#include "app/net_popup.h"
#include "app/port_message.h"
#include "app/qrb_tools.h"
#include "app/rules_command.h"
#include "app/serial_field.h"
#include "app/talk_command.h"
#include "app/transverter_command.h"
#include "app/unsaved_writes.h"
#include "app/voice_keys.h"
#include "database/band_log.h"
#include "keyer/cq_loop.h"
#include "keyer/cw_controls.h"
#include "keyer/key_port.h"
#include "model/band_table.h"
#include "model/command_number.h"
#include "platform/keys/key_codes.h"
#include "platform/term/pc_colour.h"
#include "reports/entry_commands.h"
#include "reports/report_commands.h"
#include "screen/bottom_line.h"
#include "screen/header_status.h"
#include "screen/message_line.h"
#include "screen/time_dialogs.h"

namespace teskalo {

namespace {

constexpr size_t kCommandLength = 10;
constexpr int kMaxAcceleratedWpm = 60;

enum class Match { Whole, Prefix };

// `text` is the command text cut to 10 characters, `argument` what follows the keyword.
using Handler = void (*)(Context& ctx, const std::string& text, const std::string& argument);

struct Command {
    std::string_view Keyword;
    Match Rule;
    size_t MinLength;  // a shorter text is no command
    Handler Run;
};

std::string RtsText(bool set) {
    return set ? "+12 V" : "0 V";
}

std::string OnOff(bool on) {
    return on ? "ON " : "OFF";
}

void Quit(Context& ctx, const std::string&, const std::string&) {
    ConfirmQuit(ctx);
}
void Report(Context& ctx, const std::string&, const std::string&) {
    if (ReadyForExport(ctx)) ReportCommand(ctx);
}
void Directions(Context& ctx, const std::string&, const std::string&) {
    ShowDirectionsWorked(ctx);
}
void CqCq(Context& ctx, const std::string&, const std::string& argument) {
    CqCqCommand(ctx, argument);
}
void Adif(Context& ctx, const std::string&, const std::string&) {
    if (ReadyForExport(ctx)) AdifCommand(ctx);
}
void Dbase(Context& ctx, const std::string&, const std::string&) {
    DbaseCommand(ctx);
}
void Abbrev(Context& ctx, const std::string&, const std::string&) {
    bool on = false;
    {
        // The tick reads it when it expands a report or serial macro.
        TickGuard guard(ctx.TickMutex);
        on = ctx.Entry.AbbrevOn = !ctx.Entry.AbbrevOn;
    }
    WriteHeaderStatus(ctx, HeaderField::Abbrev, OnOff(on));
}
void Time(Context& ctx, const std::string&, const std::string&) {
    GmtDialog(ctx);
}

void Sound(Context& ctx, const std::string&, const std::string& argument) {
    const std::optional<long> hz = CommandNumber(argument.substr(0, 3));
    bool on = false;
    uint16_t shownHz = 0;
    {
        TickGuard guard(ctx.TickMutex);
        ctx.Keyer.SidetoneOn = !ctx.Keyer.SidetoneOn;
        if (hz) ctx.Keyer.SidetoneHz = static_cast<uint16_t>(*hz);  // the low 16 bits
        on = ctx.Keyer.SidetoneOn;
        shownHz = ctx.Keyer.SidetoneHz;
    }
    WriteHeaderStatus(ctx, HeaderField::Tone, on ? std::to_string(shownHz) + " Hz" : "OFF");
}

void Qrq(Context& ctx, const std::string&, const std::string& argument) {
    StationParams& s = ctx.Station;
    const std::optional<long> wpm = CommandNumber(argument.substr(0, 2));
    uint8_t accel = 0;
    {
        // The tick reads the acceleration at every "+": it must never see the
        // value before the 60 WPM limit is applied.
        TickGuard guard(ctx.TickMutex);
        accel = wpm ? static_cast<uint8_t>(*wpm) : s.CwAcceleration;  // the low 8 bits
        // The accelerated speed never exceeds 60 WPM (nor goes below the speed itself).
        if (s.CwSpeed + accel > kMaxAcceleratedWpm)
            accel = static_cast<uint8_t>(std::max(kMaxAcceleratedWpm - s.CwSpeed, 0));
        s.CwAcceleration = accel;
    }
    WriteHeaderStatus(ctx, HeaderField::Accel, std::to_string(accel) + " WPM");
}

// COMn and LPTn. Only a digit asks the port service; a number the machine
// has not got and any other character (0 included) are refused and change
// nothing. A port given up takes its RTS along: the header says so.
void SelectKeyPort(Context& ctx, const std::string& text, PortSelection (*select)(Context&, int)) {
    const char d = text[3];
    PortSelection selection;
    if (d >= '1' && d <= '9') selection = select(ctx, d - '0');
    if (!selection.Exists) {
        BottomLineMessage(ctx, "  No " + text.substr(0, 3) + d + "on this machine...");
        return;
    }
    ShowPortOpenFailure(ctx, selection);
    WriteHeaderStatus(ctx, HeaderField::Port, text);  // as typed, up to ten characters
    WriteHeaderStatus(ctx, HeaderField::Rts, RtsText(RtsIsSet(ctx)));
}
void Com(Context& ctx, const std::string& text, const std::string&) {
    SelectKeyPort(ctx, text, SelectSerialPort);
}
void Lpt(Context& ctx, const std::string& text, const std::string&) {
    SelectKeyPort(ctx, text, SelectParallelPort);
}

void Rts(Context& ctx, const std::string&, const std::string&) {
    if (!SelectedPortIsSerial(ctx)) return;
    WriteHeaderStatus(ctx, HeaderField::Rts, RtsText(ToggleRts(ctx)));
}

void Help(Context& ctx, const std::string&, const std::string&) {
    HelpScreen(ctx);
    ctx.Con.TextBackground(colour::kGreen);
}
void Chk(Context& ctx, const std::string&, const std::string&) {
    ctx.Station.ChkOn = !ctx.Station.ChkOn;
    WriteHeaderStatus(ctx, HeaderField::Chk, OnOff(ctx.Station.ChkOn));
}
void PrintLog(Context& ctx, const std::string&, const std::string&) {
    if (ReadyForExport(ctx)) PrintLogCommand(ctx);
}
void Ascii(Context& ctx, const std::string&, const std::string&) {
    if (ReadyForExport(ctx)) AsciiCommand(ctx);
}
void Loc(Context& ctx, const std::string&, const std::string&) {
    ListWorkedSquares(ctx);
}
void Qrb(Context& ctx, const std::string&, const std::string&) {
    QrbCalculator(ctx);
}
// Takes effect on the next new row, which presets the reports.
void Aurora(Context& ctx, const std::string&, const std::string&) {
    ctx.Entry.AuroraOn = !ctx.Entry.AuroraOn;
}
void Serial(Context& ctx, const std::string&, const std::string&) {
    ToggleSerialField(ctx);
}
void Edi(Context& ctx, const std::string&, const std::string&) {
    if (ReadyForExport(ctx)) EdiCommand(ctx);
}
void Cabrillo(Context& ctx, const std::string&, const std::string&) {
    if (ReadyForExport(ctx)) CabrilloCommand(ctx);
}
void Rules(Context& ctx, const std::string&, const std::string&) {
    RulesCommand(ctx);
}
void Save(Context& ctx, const std::string&, const std::string&) {
    SaveCommand(ctx);
}
void Mem(Context& ctx, const std::string&, const std::string&) {
    const int free = ctx.Log.LogCapacity - ctx.Log.NextQso + 1;
    BottomLineMessage(ctx, "  Memory available for " + std::to_string(free) + " QSO`s", 38);
}

// The Linux console keeps Alt-F1, Alt-F2 and Alt-F8 for itself and sends the
// Ctrl keys without their Ctrl, so each of their operations is a command too,
// on the key's own code path. No call sign is one of these: a call sign has a
// digit and ends with a letter.

// SSB, CW, AM, FM: the mode by name (Alt-F1, Alt-F2).
void Mode(Context& ctx, const std::string& text, const std::string&) {
    std::string name = text;
    name.resize(3, ' ');  // the ModeTable's names have three characters
    ChooseMode(ctx, ModeIndex(name));
}
// WPMnn: the speed by number (Ctrl-PgUp, Ctrl-PgDn, Ctrl-Left, Ctrl-Right);
// without a valid number the speed stays. Either way the operator is told what
// the speed is now, and why when it is not what he typed.
void Wpm(Context& ctx, const std::string&, const std::string& argument) {
    const std::optional<long> wpm = CommandNumber(argument.substr(0, 2));
    ShowCwControlChange(ctx, wpm ? SetCwSpeed(ctx, *wpm) : CwControlChange::Speed);
    const std::string now = std::to_string(ctx.Station.CwSpeed) + " WPM";
    const std::string range = std::to_string(kMinCwSpeed) + ".." + std::to_string(kMaxCwSpeed);
    if (!wpm)
        MessageLine(ctx, "Speed stays " + now + " (WPM" + range + ")");
    else if (*wpm != ctx.Station.CwSpeed)
        MessageLine(ctx, "Speed " + now + ": " + range + " WPM only");
}
// DASHUP, DASHDN, SPACEUP, SPACEDN: one step of a ratio key (Ctrl-F1 ... Ctrl-F4).
template <uint8_t Key>
void RatioStep(Context& ctx, const std::string&, const std::string&) {
    ShowCwControlChange(ctx, CwControlKey(ctx, Key));
}
// WIPE: Alt-F8, which wipes the entry row only.
void Wipe(Context& ctx, const std::string&, const std::string&) {
    if (ctx.Log.CurrentQso == ctx.Log.NextQso) WipeEntryRow(ctx, ctx.Log.CurrentQso);
}
void Net(Context& ctx, const std::string&, const std::string&) {
    NetPopup(ctx);
}
void Talk(Context& ctx, const std::string&, const std::string&) {
    TalkCommand(ctx);
}
void Xvtr(Context& ctx, const std::string&, const std::string&) {
    TransverterCommand(ctx);
}

// REC1 ... REC10: a new recording of that message key (no call ends with a digit).
void Rec(Context& ctx, const std::string& text, const std::string&) {
    RecordCommand(ctx, text.substr(3));
}

// One command a line, so that a new command is one new line.
// clang-format off
constexpr Command kCommands[] = {
    {"QUIT", Match::Whole, 4, Quit},
    {"REPORT", Match::Whole, 6, Report},
    {"DIR", Match::Whole, 3, Directions},
    {"CQCQ", Match::Prefix, 4, CqCq},
    {"ADIF", Match::Whole, 4, Adif},
    {"DBASE", Match::Whole, 5, Dbase},
    {"ABBREV", Match::Whole, 6, Abbrev},
    {"TIME", Match::Whole, 4, Time},
    {"SOUND", Match::Prefix, 5, Sound},
    {"QRQ", Match::Prefix, 3, Qrq},
    {"COM", Match::Prefix, 4, Com},  // "COM" alone is a call
    {"LPT", Match::Prefix, 4, Lpt},
    {"RTS", Match::Whole, 3, Rts},
    {"HELP", Match::Whole, 4, Help},
    {"CHK", Match::Whole, 3, Chk},
    {"PRINTLOG", Match::Whole, 8, PrintLog},
    {"ASCII", Match::Whole, 5, Ascii},
    {"LOC", Match::Whole, 3, Loc},
    {"QRB", Match::Whole, 3, Qrb},
    {"AURORA", Match::Whole, 6, Aurora},
    {"MEM", Match::Whole, 3, Mem},
    {"SERIAL", Match::Whole, 6, Serial},
    {"EDI", Match::Whole, 3, Edi},
    {"CABRILLO", Match::Whole, 8, Cabrillo},
    {"RULES", Match::Whole, 5, Rules},
    {"SSB", Match::Whole, 3, Mode},
    {"CW", Match::Whole, 2, Mode},
    {"AM", Match::Whole, 2, Mode},
    {"FM", Match::Whole, 2, Mode},
    {"WPM", Match::Prefix, 3, Wpm},
    {"DASHUP", Match::Whole, 6, RatioStep<key::kCtrlF1>},
    {"DASHDN", Match::Whole, 6, RatioStep<key::kCtrlF2>},
    {"SPACEUP", Match::Whole, 7, RatioStep<key::kCtrlF3>},
    {"SPACEDN", Match::Whole, 7, RatioStep<key::kCtrlF4>},
    {"WIPE", Match::Whole, 4, Wipe},
    {"SAVE", Match::Whole, 4, Save},
    {"NET", Match::Whole, 3, Net},
    {"TALK", Match::Whole, 4, Talk},
    {"XVTR", Match::Whole, 4, Xvtr},
    {"REC1", Match::Whole, 4, Rec},
    {"REC2", Match::Whole, 4, Rec},
    {"REC3", Match::Whole, 4, Rec},
    {"REC4", Match::Whole, 4, Rec},
    {"REC5", Match::Whole, 4, Rec},
    {"REC6", Match::Whole, 4, Rec},
    {"REC7", Match::Whole, 4, Rec},
    {"REC8", Match::Whole, 4, Rec},
    {"REC9", Match::Whole, 4, Rec},
    {"REC10", Match::Whole, 5, Rec},
};
// clang-format on

bool Matches(const Command& c, std::string_view text) {
    if (text.size() < c.MinLength) return false;
    return c.Rule == Match::Whole ? text == c.Keyword : text.starts_with(c.Keyword);
}

const Command* FindCommand(std::string_view text) {
    text = text.substr(0, kCommandLength);
    for (const Command& c : kCommands)
        if (Matches(c, text)) return &c;
    return nullptr;
}

}  // namespace

std::string_view MatchCommand(std::string_view text) {
    const Command* c = FindCommand(text);
    return c ? c->Keyword : std::string_view();
}

bool CommandInterpreter(Context& ctx, const std::string& text) {
    if (text.empty()) return true;
    const Command* c = FindCommand(text);
    if (!c) return false;
    const std::string cut = text.substr(0, kCommandLength);
    c->Run(ctx, cut, cut.substr(c->Keyword.size()));
    return true;
}

}  // namespace teskalo
