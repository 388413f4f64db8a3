/*
 * Repaints the statistics panel at the right of the screen from the log, score and database counts
 * held in the context. A redraw takes the figures first, clears the panel's window, writes the
 * fixed labels and rules, then the numbers beside them, and marks the current mode's row. Nothing
 * is remembered between redraws, so each one starts from a cleared window.
 */
#include "app/statistics_panel.h"

#include <algorithm>
#include <string>

#include "model/band_table.h"
#include "platform/term/console.h"
#include "platform/term/pc_colour.h"
#include "scoring/statistics.h"

namespace teskalo {

namespace {

constexpr uint8_t kHighlightMask = 0x50;  // cyan background becomes brown
constexpr int kValueColumn = 13;

// The rules are 17 wide: written from column 2 they end at 18, leaving a blank column at either
// side of the 19-column window.
const std::string kDoubleRule(17, static_cast<char>(205));                    // ═
const std::string kThinRule = std::string(16, static_cast<char>(196)) + "-";  // ─…-
const std::string kDashRule(17, '-');

void DrawFixedLayout(Context& ctx) {
    ctx.Con.WriteAt(2, 1, kDoubleRule);
    ctx.Con.WriteAt(3, 2, std::string("BAND  - ") + BandTable(ctx.Log.CurrentBand).BandName);
    ctx.Con.WriteAt(2, 3, kDoubleRule);
    // The locator sits over the rule; a long one is cut so it cannot wrap into the next row.
    ctx.Con.WriteAt(7, 3, std::string(" ").append(ctx.Station.OwnLocator, 0, 11) + " ");
    ctx.Con.WriteAt(3, 4, "MODE  QSOs  POI");
    ctx.Con.WriteAt(2, 5, kDashRule);
    // Modes start at row 6 and the thin rule stands at row 10, so there is room for four.
    for (int mode = 1; mode <= kModeCount; ++mode) {
        std::string name = ModeTable(mode).ModeName;
        // For an all-blank name the search gives npos, and npos + 1 wraps to 0, so the whole name
        // is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        ctx.Con.WriteAt(3, mode + 5, name);
    }
    ctx.Con.WriteAt(2, 10, kThinRule);
    ctx.Con.WriteAt(3, 11, "TOTAL");
    ctx.Con.WriteAt(2, 12, kDoubleRule);
    ctx.Con.WriteAt(3, 13, "QSO/h");
    ctx.Con.WriteAt(3, 14, "LOC WKD");
    ctx.Con.WriteAt(3, 15, "BONUS");
    ctx.Con.WriteAt(2, 16, kDoubleRule);
    ctx.Con.WriteAt(3, 17, "ACTIVE WKD TIME");
    ctx.Con.WriteAt(2, 19, kDoubleRule);
    ctx.Con.WriteAt(3, 20, "DB SIZE");
    ctx.Con.WriteAt(2, 21, kDoubleRule);
}

void DrawValues(Context& ctx, const StatisticsFigures& figures) {
    ctx.Con.WriteAt(3, 18, figures.ActiveTime);
    ctx.Con.WriteAt(kValueColumn, 13, figures.Rate);
    ctx.Con.WriteAt(kValueColumn, 20, PadNumber(ctx.Db.DbCount, 5));
    for (int mode = 1; mode <= kModeCount; ++mode) {
        const ModeTotal& t = ctx.Score.ModeTotals.at(static_cast<size_t>(mode));
        ctx.Con.WriteAt(7, mode + 5, PadNumber(t.Count, 4));
        ctx.Con.WriteAt(kValueColumn, mode + 5, PadNumber(t.Points, 5));
    }
}

void DrawTotals(Context& ctx) {
    ctx.Con.WriteAt(kValueColumn, 14, PadNumber(ctx.Score.SquaresWorked, 5));
    ctx.Con.WriteAt(kValueColumn, 11, PadNumber(TotalPoints(ctx), 5));
    ctx.Con.WriteAt(kValueColumn, 15, PadNumber(TotalBonus(ctx), 5));
}

}  // namespace

// Flips attribute bits in place and keeps the characters: 0x30 ^ 0x50 gives 0x60, and a second
// call with the same mask undoes the first. Cells outside the current window are skipped.
void HighlightCells(Context& ctx, int column, int row, int count, uint8_t mask) {
    const WindowRect w = ctx.Con.CurrentWindow();
    if (row < 1 || row > w.Height()) return;
    ScreenArray& screen = ctx.Con.Screen();
    const int screenRow = w.Top + row - 2;  // zero-based
    for (int c = std::max(column, 1); c < column + count && c <= w.Width(); ++c) {
        const int screenCol = w.Left + c - 2;
        Cell cell = screen.Get(screenCol, screenRow);
        cell.Attr = static_cast<uint8_t>(cell.Attr ^ mask);
        screen.Set(screenCol, screenRow, cell);
    }
}

void DrawStatistics(Context& ctx) {
    const StatisticsFigures figures = StatisticsNow(ctx);
    ctx.Con.Window(62, 2, 80, 22);
    ctx.Con.TextBackground(colour::kCyan);
    ctx.Con.ClrScr();
    ctx.Con.TextColor(colour::kWhite);
    DrawFixedLayout(ctx);
    DrawValues(ctx, figures);
    // Must follow the row's text, as it recolours the cells already drawn.
    HighlightCells(ctx, 2, ctx.Log.CurrentMode + 5, 17, kHighlightMask);
    DrawTotals(ctx);
    // Callers are left in this window, not in the panel.
    ctx.Con.Window(2, 10, 60, 17);
    ctx.Con.TextBackground(colour::kGreen);
}

}  // namespace teskalo
