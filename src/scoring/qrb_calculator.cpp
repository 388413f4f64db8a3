#include "scoring/qrb_calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/term/pc_colour.h"
#include "screen/form_field_editor.h"

namespace teskalo {

namespace {

constexpr int kValueColumn = 17;
constexpr int kLocatorWidth = 7;
constexpr uint8_t kEscCode = 5;
constexpr char kDegree = static_cast<char>(248);

// One decimal, the hemisphere letter after it; trailing blanks wipe a longer
// value left from the locator before.
std::string Coordinate(double degrees, const char* negative, const char* positive) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", std::fabs(degrees));
    return std::string(text) + kDegree + (degrees < 0 ? negative : positive);
}

void ShowResult(Context& ctx, const GeoPosition& target) {
    const QrbResult r = QrbAndAzimuth(ctx.OwnPosition, target);
    Console& con = ctx.Con;
    con.WriteAt(kValueColumn, 2, std::to_string(r.DistanceKm) + "    ");
    con.WriteAt(kValueColumn, 3, PadNumber(std::lround(r.AzimuthDeg), 2) + kDegree + "   ");
    con.WriteAt(kValueColumn, 4, Coordinate(target.Latitude, " S  ", " N  "));
    con.WriteAt(kValueColumn, 5, Coordinate(target.Longitude, " W  ", " E  "));
}

// Edits a locator until it is acceptable; false on Esc.
bool AskLocator(Context& ctx, std::string& text) {
    text.clear();
    do {
        if (FormFieldEditor(ctx, kValueColumn, 1, kLocatorWidth, text) == kEscCode) return false;
    } while (IsBadLocator(text, EmptyLocatorMark));
    return true;
}

// The result stays readable until the next key, which starts the next locator.
void WaitForKey(Context& ctx) {
    while (!ctx.Keys.KeyPressed()) ctx.DelayMs(10);
}

}  // namespace

void QrbCalculator(Context& ctx) {
    ctx.Con.TextBackground(colour::kMagenta);
    ctx.Popups.OpenPopup(ctx.Con, 48, 2, 77, 8, " from " + ctx.Station.OwnLocator + " ", 11, 12);
    ctx.Con.ClrScr();
    const char* labels[] = {"To LOC    -", "QRB (km)  -", "Azimuth   -", "Latitude  -",
                            "Longitude -"};
    for (int row = 1; row <= 5; ++row) ctx.Con.WriteAt(4, row, labels[row - 1]);
    std::string text;
    while (AskLocator(ctx, text)) {
        ShowResult(ctx, LocatorToPosition(text));
        WaitForKey(ctx);
    }
    ctx.Popups.ClosePopup(ctx.Con);
    ctx.Con.TextBackground(colour::kGreen);
}

}  // namespace teskalo
