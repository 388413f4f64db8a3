/*
 * Paints the header panel, the key hints and the clock label, and refreshes the rig and rotator
 * cells on their own. DrawMainHeader depends on the console's current window and colours: hints
 * and label come first in windows of their own, then the red panel is cleared and filled in
 * coordinates relative to it, and the log window is selected last. The rig and rotator functions
 * write through WriteHeaderCells, which restores the window state, so they also work outside a
 * full redraw.
 */
#include "app/main_header.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "app/rig_follow.h"
#include "app/rules_command.h"
#include "app/serial_field.h"
#include "app/station_setup.h"
#include "app/voice_keys.h"
#include "model/band_table.h"
#include "model/text_services.h"
#include "model/version.h"
#include "platform/term/pc_colour.h"
#include "scoring/contest_rules.h"
#include "screen/log_window.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

// Both texts are three cells wide, so one written over the other leaves nothing behind.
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

// Sets no colours and takes the white on cyan that DrawKeyHints leaves, so it has to run after it.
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

// Relies on the white that DrawStationColumn has set just before.
void DrawKeyerColumn(Context& ctx) {
    Console& con = ctx.Con;
    const StationParams& s = ctx.Station;
    con.WriteAt(33, 4, "CW TONE   :  " + std::to_string(ctx.Keyer.SidetoneHz) + " Hz");
    con.WriteAt(33, 5,
                "SPEED     :  " + (VoiceModeSelected(ctx) ? std::string("VOICE")
                                                          : std::to_string(s.CwSpeed) + " WPM"));
    con.WriteAt(33, 6, "CW ABBREV :  " + OnOff(ctx.Entry.AbbrevOn));
    con.WriteAt(33, 7,
                "DBASE/CHK :  " + std::string(s.DbaseOn ? "ON  / " : "OFF / ") + OnOff(s.ChkOn));
    con.WriteAt(33, 8, "F1 LOOP   :  OFF");
}

// The title row of the header's box has room on both sides of the title
// (columns 13..33): 7 cells before it, 20 after it up to the box's edge.
constexpr int kLinkRow = 2;
constexpr int kRotatorColumn = 5;
constexpr int kTransverterMarkColumn = 35;  // "X": the frequency is a transverter's RF
constexpr int kRigColumn = 36;
// In window columns, the frequency takes 36..49 with a blank at 50, the mode cells 51..54 and the
// mark 55, the last cell before the box's right edge at 56.
constexpr int kRigModeColumn = kRigColumn + 15;
constexpr int kRigMarkColumn = kRigColumn + 19;
constexpr uint8_t kSameAttr = colour::kWhite + 16 * colour::kRed;
constexpr uint8_t kDifferentAttr = colour::kYellow + 16 * colour::kRed;

// Header cells written directly, the caller's window and cursor kept.
void WriteHeaderCells(Context& ctx, int column, const std::string& text, uint8_t attr) {
    const WindowState saved = SaveWindowState(ctx.Con);
    ctx.Con.Window(2, 1, 60, 8);
    WriteTextAt(ctx.Con, column, kLinkRow, text, attr);
    RestoreWindowState(ctx.Con, saved);
}

// MHz to 100 Hz, ten characters and " MHz".
std::string FrequencyText(int64_t hz) {
    // Digits below 100 Hz are cut off, not rounded: 14025678 gives 14 and 25678 / 100 = 256, shown
    // as "   14.0256 MHz".
    char text[32];
    std::snprintf(text, sizeof text, "%5" PRId64 ".%04" PRId64 " MHz", hz / 1000000,
                  hz % 1000000 / 100);
    return text;
}

// The remainder is taken after rounding, because 359.6 rounds to 360 and has to show as 000.
int WholeDegrees(double azimuth) {
    return static_cast<int>(std::lround(azimuth)) % 360;
}

// Each form is seven characters, columns 5..11, so a new heading covers the old one completely and
// stays clear of the title at 13.
std::string HeadingText(const RotatorSnapshot& r) {
    if (!r.Connected) return " AZ ---";
    char text[16];
    if (r.Moving)
        std::snprintf(text, sizeof text, "%03d\x1A%03d", WholeDegrees(r.Azimuth),
                      WholeDegrees(r.TargetAzimuth));
    else
        std::snprintf(text, sizeof text, " AZ %03d", WholeDegrees(r.Azimuth));
    return text;
}

}  // namespace

void DrawRigStatus(Context& ctx, const RigSnapshot& rig) {
    if (!rig.Connected) {
        // One text of 21 cells, columns 35..55, so the transverter mark, the mode and the star are
        // blanked along with the frequency.
        WriteHeaderCells(ctx, kTransverterMarkColumn, "   ----.---- MHz     ", kSameAttr);
        return;
    }
    // The log's band is compared with the band on the air, not with the rig's own reading, which
    // differs behind a transverter.
    const RigOnAir onAir = RigReadingOnAir(ctx, rig.FrequencyHz);
    const bool otherBand = onAir.Band != ctx.Log.CurrentBand;
    // A mode the rig does not report counts as no difference, so the band alone then decides about
    // the star.
    const bool otherMode = rig.Mode != kRigModeNone && rig.Mode != ctx.Log.CurrentMode;
    WriteHeaderCells(ctx, kTransverterMarkColumn, onAir.Transverter ? "X" : " ", kSameAttr);
    WriteHeaderCells(ctx, kRigColumn, FrequencyText(onAir.FrequencyHz) + " ",
                     otherBand ? kDifferentAttr : kSameAttr);
    WriteHeaderCells(
        ctx, kRigModeColumn,
        rig.Mode == kRigModeNone ? "    " : ModeTable(rig.Mode).ModeName + std::string(" "),
        otherMode ? kDifferentAttr : kSameAttr);
    // A blank is written when nothing differs, which removes an earlier star.
    WriteHeaderCells(ctx, kRigMarkColumn, otherBand || otherMode ? "*" : " ", kDifferentAttr);
}

void DrawRotatorStatus(Context& ctx, const RotatorSnapshot& rotator) {
    WriteHeaderCells(ctx, kRotatorColumn, HeadingText(rotator), kSameAttr);
}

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
    // These states go on top of the finished panel; drawn before ClrScr they would be wiped. With
    // no rule set chosen, Teskalo is assumed.
    if (ctx.Settings.SerialOn) ShowSerialState(ctx);
    if (!IsDefaultRules(ctx.Settings.Rules.value_or(RuleSetId::Teskalo))) ShowRulesState(ctx);
    if (ctx.Links.Rig) DrawRigStatus(ctx, ctx.Links.Rig->Snapshot());
    if (ctx.Links.Rotator) DrawRotatorStatus(ctx, ctx.Links.Rotator->Snapshot());
    SelectLogWindow(ctx);
}

}  // namespace teskalo
