#include "app/main_header.h"

#include "app/serial_field.h"
#include "app/station_setup.h"
#include "model/text_services.h"
#include "model/version.h"
#include "platform/pc_colour.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

std::string OnOff(bool on) {
    return on ? "ON " : "OFF";
}

void DrawKeyHints(Context& ctx) {
    Console& con = ctx.Con;
    con.Window(62, 23, 80, 25);
    con.TextBackground(colour::kCyan);
    // White as the statistics panel beside it leaves it; set here so the hints
    // do not depend on who drew last.
    con.TextColor(colour::kWhite);
    con.ClrScr();
    con.Write("    Alt-H   HELP");
    con.NewLine();
    con.Write("    Alt-X   QUIT");
    con.NewLine();
}

void DrawClockLabel(Context& ctx) {
    ctx.Con.Window(62, 1, 80, 1);
    ctx.Con.ClrScr();
    ctx.Con.Write(" TIME -");
}

void DrawStationColumn(Context& ctx, const std::string& portName) {
    Console& con = ctx.Con;
    const StationParams& s = ctx.Station;
    con.TextColor(colour::kWhite);
    con.WriteAt(5, 4, "F I L E   :   " + UpperAscii(ctx.Log.LogName));
    con.WriteAt(5, 5, "C A L L   :   " + s.OwnCall);
    con.WriteAt(5, 6, "CW ACCEL. :   " + std::to_string(s.CwAcceleration) + " WPM");
    con.WriteAt(5, 7, "PORT CW   :   " + portName.substr(0, 4));
    con.WriteAt(5, 8, "RTS STAT. :   0 V");
}

void DrawKeyerColumn(Context& ctx) {
    Console& con = ctx.Con;
    const StationParams& s = ctx.Station;
    con.WriteAt(33, 4, "CW TONE   :  " + std::to_string(ctx.Keyer.SidetoneHz) + " Hz");
    con.WriteAt(33, 5, "SPEED     :  " + std::to_string(s.CwSpeed) + " WPM");
    con.WriteAt(33, 6, "CW ABBREV :  " + OnOff(ctx.Entry.AbbrevOn));
    con.WriteAt(33, 7,
                "DBASE/CHK :  " + std::string(s.DbaseOn ? "ON  / " : "OFF / ") + OnOff(s.ChkOn));
    con.WriteAt(33, 8, "F1 LOOP   :  OFF");
}

}  // namespace

void DrawMainHeader(Context& ctx, const std::string& portName) {
    DrawKeyHints(ctx);
    DrawClockLabel(ctx);
    Console& con = ctx.Con;
    con.Window(2, 1, 60, 8);
    con.TextBackground(colour::kRed);
    con.ClrScr();
    DrawBox(ctx, 4, 1, 56, 3, 15);
    con.WriteAt(13, 2, WithVersion("TESKALO LOG  ver "));
    DrawStationColumn(ctx, portName);
    DrawKeyerColumn(ctx);
    if (ctx.Settings.SerialOn) ShowSerialState(ctx);
    SelectLogWindow(ctx);
}

}  // namespace teskalo
