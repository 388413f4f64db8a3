/*
 * Shows and changes the LO kept for the log's current band, tells the outcome on the bottom line
 * and then draws the rig status again. A popup supplies the text, and the stored value is touched
 * only after that text has been read as a frequency.
 */
#include "app/transverter_command.h"

#include "app/main_header.h"
#include "database/settings_file.h"
#include "keyer/line_input.h"
#include "model/band_table.h"
#include "platform/term/pc_colour.h"
#include "screen/bottom_line.h"

namespace teskalo {

namespace {

constexpr int kBottomLineLastColumn = 60;
constexpr int kLoTextMax = 12;

void Tell(Context& ctx, const std::string& text) {
    BottomLineMessage(ctx, "  " + text, kBottomLineLastColumn);
}

std::string AskLo(Context& ctx, const std::string& band, const std::string& offered) {
    ctx.Popups.OpenPopup(ctx.Con, 20, 11, 60, 13, " XVTR " + band + ": LO MHz, 0 = none ", 11, 12);
    ctx.Con.TextBackground(colour::kBlue);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
    std::string line = LineInput(ctx, 2, 1, kLoTextMax, offered);
    ctx.Popups.ClosePopup(ctx.Con);
    return line;
}

}  // namespace

void TransverterCommand(Context& ctx) {
    const int band = ctx.Log.CurrentBand;
    // Must come before the next lines, which use the band number as an index.
    if (band < 1 || band > kBandCount) return;
    // A reference, so the assignment further down changes the setting itself.
    int64_t& lo = ctx.Settings.TransverterLoHz[static_cast<size_t>(band)];
    const std::string name = BandTable(band).BandName;
    const std::string typed = AskLo(ctx, name, lo ? TransverterLoMHzText(lo) : "");
    if (typed.empty()) return;  // Esc, or Enter on nothing: as it was
    // Empty means unreadable; an LO of 0 Hz is a value, passes the test and is stored as no
    // transverter.
    const std::optional<int64_t> hz = TransverterLoFromMHz(typed);
    if (!hz) {
        Tell(ctx, "XVTR: \"" + typed + "\" is no frequency in MHz, LO unchanged");
        return;
    }
    lo = *hz;
    Tell(ctx, lo ? "XVTR " + name + ": RF = rig + " + TransverterLoMHzText(lo) + " MHz"
                 : "XVTR " + name + ": no transverter");
    if (ctx.Links.Rig) DrawRigStatus(ctx, ctx.Links.Rig->Snapshot());
}

}  // namespace teskalo
