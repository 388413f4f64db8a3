/*
 * Turns the link's state, the station's totals and the kept talk lines into one list of text
 * lines, and shows that list a page at a time. NetPopupLines does the gathering, and NetPopup
 * calls it once before opening the popup. Scrolling therefore only moves over a fixed list, and a
 * contact or message that arrives meanwhile appears at the next opening.
 */
#include "app/net_popup.h"

#include <algorithm>
#include <cstdio>

#include "app/net_station.h"
#include "database/band_log_records.h"
#include "platform/term/pc_colour.h"
#include "scoring/station_totals.h"
#include "screen/bottom_line.h"
#include "screen/cursor_shape.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

constexpr int kLeft = 6, kTop = 2, kRight = 75, kBottom = 24;
// The space inside the border: 24 - 2 - 1 = 21 lines, and 75 - 6 - 1 = 68 columns.
constexpr int kPageLines = kBottom - kTop - 1;
constexpr size_t kLineWidth = kRight - kLeft - 1;
constexpr size_t kShownPosition = 16;
constexpr char kStationRow[] = "(station)";  // no position name has brackets

// The field widths match the heading in TotalsLines. Cutting the position at 16 characters keeps a
// long name from pushing the numbers out of their columns.
std::string TotalsRow(const std::string& band, const std::string& position, int contacts,
                      long points, size_t squares) {
    char text[80];
    std::snprintf(text, sizeof text, "%-8s %-16s %6d %8ld %5zu", band.c_str(),
                  position.substr(0, kShownPosition).c_str(), contacts, points, squares);
    return text;
}

std::string TotalsRow(const std::string& band, const std::string& position, const BandTotals& t) {
    return TotalsRow(band, position, t.Contacts, t.Points, t.Squares.size());
}

// The link's own name comes before the configured one. The link line and the totals both use this,
// so they name the position alike.
std::string PositionName(const Context& ctx) {
    return ctx.Net.Link ? ctx.Net.Link->Position() : ctx.Net.Config.Position;
}

std::vector<std::string> LinkLines(const Context& ctx, const NetState& s) {
    std::vector<std::string> lines = {
        "Position " + PositionName(ctx) + "   link " + (s.Up ? "UP" : "DOWN") + "   to send " +
        std::to_string(s.Outbox) + "   others' contacts " + std::to_string(s.Others)};
    // The checks on the link here and in PositionName let the lines be built without one.
    if (ctx.Net.Link) lines.push_back("Station " + HexId(ctx.Net.Link->Id()));
    if (!ctx.Net.Config.Urls.empty()) lines.push_back("Servers " + ctx.Net.Config.ShownServers());
    if (!s.Stopped.empty()) lines.push_back("Publishing STOPPED: " + s.Stopped);
    for (const std::string& w : s.BucketWarnings) lines.push_back("Warning: " + w);
    if (!s.ClockWarning.empty()) lines.push_back("Warning: " + s.ClockWarning);
    if (!s.LastError.empty()) lines.push_back("Last failure: " + s.LastError);
    return lines;
}

// One row per position that has contacts on a band, the station's under
// them when there are several; the station's over all bands at the end.
std::vector<std::string> TotalsLines(const StationTotals& totals) {
    std::vector<std::string> lines = {"BAND     POSITION           QSOs   POINTS   LOC"};
    int contacts = 0;
    long points = 0;
    size_t squares = 0;  // once per band, as the bonus counts them
    // Band numbers start at 1 and index Bands directly.
    for (int band = 1; band <= kBandCount; ++band) {
        const std::string name = BandTable(band).BandName;
        int rows = 0;
        for (const PositionTotals& p : totals.Positions) {
            const BandTotals& t = p.Bands[static_cast<size_t>(band)];
            if (t.Contacts == 0) continue;
            // Only the first row of a band carries its name. With 5, 0 and 7 contacts at three
            // positions, two rows appear, the second without a name, and the station's row follows
            // because rows is 2.
            lines.push_back(TotalsRow(rows++ == 0 ? name : "", p.Position, t));
        }
        const BandTotals station = totals.Station(band);
        if (rows > 1) lines.push_back(TotalsRow("", kStationRow, station));
        contacts += station.Contacts;
        points += station.Points;
        // A square worked on two bands adds 2 to the ALL row, since each band's set is counted
        // separately.
        squares += station.Squares.size();
    }
    lines.push_back(TotalsRow("ALL", kStationRow, contacts, points, squares));
    return lines;
}

// Here top is the zero-based index of the first line shown, while rows count from 1: with top 3,
// row 1 shows lines[3]. The page is cleared first because a short list leaves rows unwritten.
void DrawPage(Console& con, const std::vector<std::string>& lines, int top) {
    con.ClrScr();
    for (int row = 1; row <= kPageLines; ++row) {
        const size_t n = static_cast<size_t>(top + row - 1);
        if (n >= lines.size()) break;
        con.GotoXY(2, row);
        // From column 2, 66 characters end at column 67 of 68, so a long line is cut before the
        // edge and does not wrap.
        con.Write(lines[n].substr(0, kLineWidth - 2));
    }
}

}  // namespace

std::vector<std::string> NetPopupLines(const Context& ctx, const NetState& state) {
    std::vector<std::string> lines = LinkLines(ctx, state);
    lines.emplace_back();
    const StationTotals totals = GatherStationTotals(
        PositionName(ctx), ReadAllBandLogs(ctx.Disk, ctx.Log.LogName), ctx.Net.Others);
    for (std::string& l : TotalsLines(totals)) lines.push_back(std::move(l));
    lines.emplace_back();
    lines.emplace_back(ctx.Net.Lines.empty() ? "No talk lines or messages yet"
                                             : "Talk lines and messages, the last at the end:");
    lines.insert(lines.end(), ctx.Net.Lines.begin(), ctx.Net.Lines.end());
    return lines;
}

void NetPopup(Context& ctx) {
    if (!ctx.Net.Link) {
        BottomLineMessage(ctx, "  " + NoNetworkText(ctx), 60);
        return;
    }
    const std::vector<std::string> lines = NetPopupLines(ctx, ctx.Net.Link->State());
    Console& con = ctx.Con;
    SetCursorShape(ctx, CursorShape::Hidden);
    con.TextBackground(colour::kBlue);
    ctx.Popups.OpenPopup(con, kLeft, kTop, kRight, kBottom, " N E T ", 11, 12);
    con.TextColor(colour::kWhite);
    // The highest top that still fills the page: 30 lines give 9, and 15 lines give 0, so a short
    // list does not scroll. The size is made signed first, because an unsigned subtraction would
    // wrap around.
    const int lastTop = std::max(0, static_cast<int>(lines.size()) - kPageLines);
    int top = 0;
    for (;;) {
        DrawPage(con, lines, top);
        const PcKey k = ctx.Keys.Read();
        // Any other key falls through and redraws the page, moved by one line at most.
        if (k == Char(key::kEsc) || k == Char(key::kEnter)) break;
        if (k == Ext(key::kUp) && top > 0) --top;
        if (k == Ext(key::kDown) && top < lastTop) ++top;
    }
    ctx.Popups.ClosePopup(con);
    con.TextBackground(colour::kGreen);
    con.TextColor(colour::kWhite);
    RestoreCursorShape(ctx);
}

}  // namespace teskalo
