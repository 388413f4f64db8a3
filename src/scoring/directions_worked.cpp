#include "scoring/directions_worked.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/term/pc_colour.h"
#include "screen/cursor_shape.h"

namespace teskalo {

namespace {

// The last whole degree of each sector.
constexpr std::array<int, kDirectionSectors> kSectorEnd = {23,  44,  67,  90,  111, 135, 158, 179,
                                                           203, 225, 248, 270, 293, 315, 338, 359};

struct Place {
    int X, Y;
};
// Where each sector's count stands on the box, clockwise from the top middle.
constexpr std::array<Place, kDirectionSectors> kCountPlace = {{{30, 4},
                                                               {38, 4},
                                                               {46, 4},
                                                               {46, 7},
                                                               {46, 10},
                                                               {46, 13},
                                                               {46, 16},
                                                               {38, 16},
                                                               {30, 16},
                                                               {22, 16},
                                                               {14, 16},
                                                               {14, 13},
                                                               {14, 10},
                                                               {14, 7},
                                                               {14, 4},
                                                               {22, 4}}};

void WriteDown(Console& con, int x, int top, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        con.WriteAt(x, top + static_cast<int>(i), std::string(1, text[i]));
}

bool HasDirection(const QsoRecord& contact, const GeoPosition& own, GeoPosition& position) {
    const std::string loc = contact.Loc.Str();
    if (loc == EmptyLocatorMark || IsBadLocator(loc, EmptyLocatorMark)) return false;
    position = LocatorToPosition(loc);
    return position.Latitude != own.Latitude || position.Longitude != own.Longitude;
}

DirectionCounts CountDirections(const Context& ctx) {
    DirectionCounts counts{};
    for (int n = 1; n < ctx.Log.NextQso; ++n) {
        GeoPosition position;
        if (!HasDirection(ctx.Log.Slot(n), ctx.OwnPosition, position)) continue;
        const double azimuth = QrbAndAzimuth(ctx.OwnPosition, position).AzimuthDeg;
        ++counts[static_cast<size_t>(DirectionSector(std::lround(std::floor(azimuth + 0.5))) - 1)];
    }
    return counts;
}

void ShowDirections(Context& ctx, const DirectionCounts& counts) {
    Console& con = ctx.Con;
    con.TextBackground(colour::kLightGray);
    ctx.Popups.OpenPopup(con, 10, 2, 70, 24, " ALL DIRECTIONS WKD ", 10, 11);
    con.ClrScr();
    con.WriteAt(26, 5, "N O R T H");
    con.WriteAt(26, 15, "S O U T H");
    WriteDown(con, 43, 7, "E A S T");
    WriteDown(con, 17, 7, "W E S T");
    DrawSingleBox(ctx, 14, 4, 46, 16, 1);
    con.TextColor(colour::kBlack);
    con.WriteAt(30, 10, "* " + ctx.Station.OwnLocator);
    for (size_t i = 0; i < counts.size(); ++i)
        con.WriteAt(kCountPlace[i].X, kCountPlace[i].Y, std::to_string(counts[i]));
    ctx.Keys.ReadWholeKey();
    ctx.Popups.ClosePopup(con);
    con.TextBackground(colour::kGreen);
    con.TextColor(colour::kWhite);
    RestoreCursorShape(ctx);
}

}  // namespace

int DirectionSector(long wholeDegrees) {
    const long degrees = wholeDegrees % 360;
    for (int sector = 1; sector <= kDirectionSectors; ++sector)
        if (degrees <= kSectorEnd[static_cast<size_t>(sector - 1)]) return sector;
    return 1;
}

DirectionCounts DirectionsWorked(Context& ctx, bool show) {
    if (show) SetCursorShape(ctx, CursorShape::Hidden);
    const DirectionCounts counts = CountDirections(ctx);
    if (show) ShowDirections(ctx, counts);
    return counts;
}

void DrawSingleBox(Context& ctx, int left, int top, int right, int bottom, int colour) {
    Console& con = ctx.Con;
    con.TextColor(colour);
    const std::string line(static_cast<size_t>(std::max(right - left - 1, 0)), '\xC4');
    con.WriteAt(left, top, "\xDA" + line + "\xBF");
    for (int y = top + 1; y < bottom; ++y) {
        con.WriteAt(left, y, "\xB3");
        con.WriteAt(right, y, "\xB3");
    }
    con.WriteAt(left, bottom, "\xC0" + line + "\xD9");
}

}  // namespace teskalo
