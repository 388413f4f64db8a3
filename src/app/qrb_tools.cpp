/*
 * Runs three screen tools over the log: a locator calculator that loops until Esc, a paged list of
 * worked squares and a compass box with one count per direction. The numbers come from the scoring
 * functions, and the code here only asks, places and pauses. Colours, window and cursor shape are
 * state shared through the Context, so each tool ends by giving the screen back: the two popups
 * close and set the green background again, and the list selects the log window.
 */
#include "app/qrb_tools.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/term/pc_colour.h"
#include "scoring/directions_worked.h"
#include "scoring/locators_worked.h"
#include "scoring/qrb_calculator.h"
#include "screen/cursor_shape.h"
#include "screen/form_field_editor.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

constexpr int kValueColumn = 17;
constexpr int kLocatorWidth = 7;
// What FormFieldEditor returns for Esc. Any other code counts as a finished entry and goes on to
// the locator check.
constexpr uint8_t kEscCode = 5;

// Seven lines of ten squares ("JO59  "); the last place of a page takes the
// " >>>" or the count, so the window never scrolls a line away.
constexpr int kSquaresPerPage = 69;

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

void ShowResult(Context& ctx, const GeoPosition& target) {
    const QrbReading r = ReadQrb(ctx.OwnPosition, target);
    Console& con = ctx.Con;
    con.WriteAt(kValueColumn, 2, r.Distance);
    con.WriteAt(kValueColumn, 3, r.Azimuth);
    con.WriteAt(kValueColumn, 4, r.Latitude);
    con.WriteAt(kValueColumn, 5, r.Longitude);
}

// Edits a locator until it is acceptable; false on Esc.
bool AskLocator(Context& ctx, std::string& text) {
    // Cleared once per locator and not inside the loop, so a refused locator is handed back to the
    // editor for correction.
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

// The " >>>" fits the six columns left free after 69 squares. Unlike WaitForKey, which leaves the
// key for the locator field, this takes the key, so it has no further effect.
void PauseFullWindow(Context& ctx) {
    ctx.Con.Write(" >>>");
    ctx.Keys.Read();
    ctx.Con.ClrScr();
}

// One character per row, spaces included: "E A S T" from row 7 fills rows 7 to 13.
void WriteDown(Console& con, int x, int top, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        con.WriteAt(x, top + static_cast<int>(i), std::string(1, text[i]));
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
    // The box comes before the counts because their places lie on its edges and corners; drawn
    // later, it would overwrite them. It also leaves its own text colour set, hence the change to
    // black after it.
    DrawSingleBox(ctx, 14, 4, 46, 16, 1);
    con.TextColor(colour::kBlack);
    // The middle of the box: column (14 + 46) / 2 = 30, row (4 + 16) / 2 = 10.
    con.WriteAt(30, 10, "* " + ctx.Station.OwnLocator);
    // Count i goes to place i, so the table must keep the order of the sectors.
    for (size_t i = 0; i < counts.size(); ++i)
        con.WriteAt(kCountPlace[i].X, kCountPlace[i].Y, std::to_string(counts[i]));
    ctx.Keys.Read();
    ctx.Popups.ClosePopup(con);
    con.TextBackground(colour::kGreen);
    con.TextColor(colour::kWhite);
    RestoreCursorShape(ctx);
}

}  // namespace

void QrbCalculator(Context& ctx) {
    ctx.Con.TextBackground(colour::kMagenta);
    ctx.Popups.OpenPopup(ctx.Con, 48, 2, 77, 8, " from " + ctx.Station.OwnLocator + " ", 11, 12);
    ctx.Con.ClrScr();
    const char* labels[] = {"To LOC    -", "QRB (km)  -", "Azimuth   -", "Latitude  -",
                            "Longitude -"};
    // The rows are shared with AskLocator, which edits on row 1, and ShowResult, which fills rows
    // 2 to 5; a label moved here must move there too.
    for (int row = 1; row <= 5; ++row) ctx.Con.WriteAt(4, row, labels[row - 1]);
    std::string text;
    while (AskLocator(ctx, text)) {
        ShowResult(ctx, LocatorToPosition(text));
        WaitForKey(ctx);
    }
    ctx.Popups.ClosePopup(ctx.Con);
    ctx.Con.TextBackground(colour::kGreen);
}

void ListWorkedSquares(Context& ctx) {
    Console& con = ctx.Con;
    con.Window(1, 19, 60, 25);
    con.TextBackground(colour::kBlue);
    con.ClrScr();
    con.TextColor(colour::kWhite);
    const std::vector<std::string> squares = SortedWorkedSquares(ctx.Score);
    for (size_t i = 0; i < squares.size(); ++i) {
        // With 70 squares the pause comes before the last one; with exactly 69 there is none, and
        // the count takes the free place.
        if (i > 0 && i % kSquaresPerPage == 0) PauseFullWindow(ctx);
        con.Write(squares[i].substr(0, 4) + "  ");
    }
    con.Write(std::string("<").append(std::to_string(ctx.Score.SquaresWorked)) + ">");
    SelectLogWindow(ctx);
}

void ShowDirectionsWorked(Context& ctx) {
    // Hidden here, but shown again at the end of ShowDirections.
    SetCursorShape(ctx, CursorShape::Hidden);
    ShowDirections(ctx, DirectionsWorked(ctx));
}

void DrawSingleBox(Context& ctx, int left, int top, int right, int bottom, int colour) {
    Console& con = ctx.Con;
    con.TextColor(colour);
    // The corners take one column each: from 14 to 46 the line has 31 characters. The lower bound
    // of 0 keeps a box that is too narrow from turning a negative length into a huge size.
    const std::string line(static_cast<size_t>(std::max(right - left - 1, 0)), '\xC4');
    con.WriteAt(left, top, "\xDA" + line + "\xBF");
    for (int y = top + 1; y < bottom; ++y) {
        con.WriteAt(left, y, "\xB3");
        con.WriteAt(right, y, "\xB3");
    }
    con.WriteAt(left, bottom, "\xC0" + line + "\xD9");
}

}  // namespace teskalo
