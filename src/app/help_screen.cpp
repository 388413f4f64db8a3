/*
 * Shows a fixed table of text in a full-screen popup that scrolls by one line. HelpScreen holds
 * the scroll position, which is the number of table lines hidden above the page, and passes it to
 * DrawHelpPage, which repaints the whole page from the table before each key is read. Line colours
 * are not stored but derived from the first character, so a leading space in the table is
 * significant. The position is local, so each opening starts at the top.
 */
#include "app/help_screen.h"

#include <string>

#include "platform/keys/keyboard.h"
#include "platform/term/pc_colour.h"

namespace teskalo {

// The last line closes the text with the keys that work here.

const std::array<std::string_view, kHelpLines> HelpText = {
    "  C O M M A N D S",
    " =================",
    "SOUNDnnn,/SOUND -  CW sidetone ON/OFF (nnn = freq.)",
    "COM1..4,LPT1..2 -  redirect CW out to COM1..4,LPT1..2)",
    "ABBREV          -  CW abbreviation ON/OFF",
    "RTS             -  toggle RTS HIGH / LOW (for opto-interface)",
    "QRQnn           -  CW acceleration (nn = WPM))",
    "CQCQnn          -  F1 (CQ) loop ON/OFF(nn = delay;default = 3sec)",
    "MEM             -  memory available",
    "LOC             -  locator WKD list",
    "QRB             -  distance calculator",
    "DIR             -  show directions wkd",
    "DBASE           -  toggle DBASE function  ON / OFF",
    "ADIF            -  log conversion to ADIF",
    "ASCII           -  log conversion to ASCII",
    "CHK             -  instant call checking ON / OFF",
    "AURORA          -  enable/disable aurora reports",
    "REPORT          -  create contest report (ASCII file)",
    "PRINTLOG        -  log-print procedure",
    "SERIAL          -  received serial number field ON / OFF",
    "EDI             -  contest entry, EDI file per band (NAME_144.EDI)",
    "CABRILLO        -  contest entry, Cabrillo file (NAME.CBR)",
    "RULES           -  scoring rules: the log's own (TESKALO) or IARU",
    "SAVE            -  write again what a full disk left unsaved (*)",
    "NET             -  station totals and the link (several positions)",
    "TALK            -  send a line to the other positions",
    "XVTR            -  transverter LO of the band (RF = rig + LO, MHz)",
    "HELP (Alt-H)    -  help",
    "QUIT (Alt-X)    -  save log and quit",
    "SSB,CW,AM,FM    -  change mode (as Alt-F1,Alt-F2)",
    "WPMnn           -  CW speed, nn = 20..60 WPM (as Ctr-PgUp,Ctr-ArR ...)",
    "DASHUP,DASHDN   -  CW dot/dash ratio UP / DOWN (as Ctr-F1,Ctr-F2)",
    "SPACEUP,SPACEDN -  CW dot/space ratio UP / DOWN (as Ctr-F3,Ctr-F4)",
    "WIPE            -  wipe the QSO being entered (as Alt-F8)",
    " The Linux console takes Alt-F1, Alt-F2, Alt-F8 and the Ctr- keys:",
    " type the commands above, and Alt-B,Alt-E for Ctr-Home,Ctr-End.",
    "Command QRQnn sets CW-acceleriation speed for \"+\" marked parts",
    "of the CW buffers. Command CQCQnn enable/disable F1 loop with nn(sec) ",
    "delay, until char key is pressed. F1 activates loop again after",
    "temporary stop. PRINTLOG procedure creates file with the same name",
    "but with band ext.(i.e  APRIL.6M, APRIL.2M , APRIL.70C, APRIL.MIC).",
    "",
    "  K E Y S",
    " =========",
    "PgUp,PgDn          -  page  UP / DOWN",
    "F1..F10            -  send CW buffer F1..F10",
    "F1..F10 SSB,AM,FM  -  speak VOICE/F1..F10.WAV (folder VOICE: voice on)",
    "REC1..REC10        -  command: record F1..F10 (Enter keeps, Esc drops)",
    "Esc,Ctr-G (voice)  -  stop the recording being spoken, PTT off",
    "Esc,Ctr-G          -  stop sending CW",
    "Ctr-PgUp,Ctr-PgDn  -  CW speed UP / DOWN by 10 LPM",
    "Ctr-ArR,Ctr-ArL    -  CW speed UP / DOWN by 2 LPM",
    "Alt-F1..Alt-F2     -  change mode UP / DOWN",
    "Sft-F1..Sft-F10    -  set CW buffers",
    "Alt-I              -  write mode (INSERT/OVERWRITE)",
    "Alt-K              -  CW from KEYBOARD ON / OFF",
    "Alt-F / Alt-T      -  DATE and TIME edit / set sys TIME /DATE",
    "Alt-F8             -  wipe QSO or mark as \"unvalid\"",
    "Alt-D              -  search DBase",
    "Ctr-Home,Ctr-End   -  cursor scroll to BEGINING / END of the log",
    "Home,End           -  cursor jump to BEGINING / END of the field",
    "SPACE              -  cursor jump from CALL <-> NRR and back again",
    "Alt-P              -  partial call check",
    "Alt-B,Alt-E        -  jump to BEGINING / END of the log",
    "Alt-1..0           -  change band (..M = ..MHz ,  ..G = ..GHz)",
    "Alt-J              -  jump to #QSO",
    "Ctr-F1..Ctr-F4     -  set CW dot/dash/space ratio",
    "Tab                -  back to the previous field",
    "Alt-S              -  search CALL and LOC field in the log",
    "Alt-N              -  notebook, (Ctrl-J = copy record to log)",
    "Alt-M              -  scren save",
    "+ (at line end)    -  write QSO + send F3",
    "Alt-R              -  turn the antenna to the locator (Esc stops)",
    "",
    " Esc - back to the log      Cursor Up / Down - scroll the help",
};

namespace {

// Text starts at this column of the popup, so the left margin comes from here and not from spaces
// in the table, which would change a line's colour.
constexpr int kHelpTextColumn = 6;
constexpr int kRemarkColour = 11;
constexpr int kEntryColour = 14;

// `top` must lie in 0..kHelpLines - kHelpPageLines, that is 0..52, because the index is not
// checked here. Screen rows count from 1 and table entries from 0: with top 0, row 1 shows entry
// 0; with top 52, row 23 shows entry 74, the last one.
void DrawHelpPage(Console& con, int top) {
    con.ClrScr();
    for (int row = 1; row <= kHelpPageLines; ++row) {
        const std::string_view line = HelpText[static_cast<size_t>(top + row - 1)];
        // An empty line needs no output after ClrScr, and it has to be skipped before front() is
        // called, which is undefined on an empty view.
        if (line.empty()) continue;
        con.TextColor(line.front() == ' ' ? kRemarkColour : kEntryColour);
        // Each line is placed by its own row number, so skipped empty lines keep their space and
        // no line feed is written after the bottom row.
        con.GotoXY(kHelpTextColumn, row);
        con.Write(line);
    }
}

}  // namespace

void HelpScreen(Context& ctx) {
    // Selected before the popup is opened and still in force when DrawHelpPage clears the page, as
    // that function sets only the text colour.
    ctx.Con.TextBackground(colour::kBlue);
    ctx.Popups.OpenPopup(ctx.Con, 1, 1, kScreenColumns, kScreenRows, " H E L P ", 11, 12);
    int top = 0;  // help lines above the page
    // Esc is the only way out. Any other key leads to a redraw, even when it leaves `top`
    // unchanged.
    for (;;) {
        DrawHelpPage(ctx.Con, top);
        const PcKey k = ctx.Keys.Read();
        if (k == Char(key::kEsc)) break;
        // Both limits are tested before `top` moves, so DrawHelpPage never gets a value outside
        // its range.
        if (k == Ext(key::kUp) && top > 0) --top;
        // With 75 lines and 23 on a page, top 51 gives 74 < 75 and moves on to 52; there 75 < 75
        // fails and the page stays on the last line.
        if (k == Ext(key::kDown) && top + kHelpPageLines < kHelpLines) ++top;
    }
    ctx.Popups.ClosePopup(ctx.Con);
}

}  // namespace teskalo
