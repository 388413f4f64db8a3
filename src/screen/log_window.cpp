#include "screen/log_window.h"

#include <string>

#include "model/rcvd_number.h"
#include "platform/term/pc_colour.h"
#include "screen/log_line_with_number.h"
#include "screen/unsaved_mark.h"

namespace teskalo {

namespace {

constexpr int kFrameLeft = 1, kFrameTop = 9, kFrameRight = 61, kFrameBottom = 18;
constexpr int kWindowLeft = 2, kWindowTop = 10, kWindowRight = 60, kWindowBottom = 17;
constexpr uint8_t kFrameAttr = 7;
constexpr uint8_t kHeaderLabelAttr = 11;
constexpr uint8_t kHorizontal = 205;   // ═
constexpr int kHeaderColumn = 7;       // screen column of the header's first character
constexpr size_t kPointsAndBonus = 9;  // window columns from the points to the bonus's end

// "#══UTC═════CALL════RS══RR══BAND══LOC══MODE══POI══BON", ═ as code 205.
const std::string& LogColumnHeader() {
    static const std::string header = [] {
        std::string h = "#==UTC=====CALL====RS==RR==BAND==LOC==MODE==POI==BON";
        for (char& c : h)
            if (c == '=') c = static_cast<char>(kHorizontal);
        return h;
    }();
    return header;
}

void PutScreenCell(Context& ctx, int col, int row, uint8_t ch, uint8_t attr) {
    ctx.Con.Screen().Set(col - 1, row - 1, Cell{ch, attr});
}

void DrawFrameBox(Context& ctx) {
    for (int col = kFrameLeft + 1; col < kFrameRight; ++col) {
        PutScreenCell(ctx, col, kFrameTop, kHorizontal, kFrameAttr);
        PutScreenCell(ctx, col, kFrameBottom, kHorizontal, kFrameAttr);
    }
    for (int row = kFrameTop + 1; row < kFrameBottom; ++row) {
        PutScreenCell(ctx, kFrameLeft, row, 186, kFrameAttr);   // ║
        PutScreenCell(ctx, kFrameRight, row, 186, kFrameAttr);  // ║
    }
    PutScreenCell(ctx, kFrameLeft, kFrameTop, 201, kFrameAttr);      // ╔
    PutScreenCell(ctx, kFrameRight, kFrameTop, 187, kFrameAttr);     // ╗
    PutScreenCell(ctx, kFrameLeft, kFrameBottom, 200, kFrameAttr);   // ╚
    PutScreenCell(ctx, kFrameRight, kFrameBottom, 188, kFrameAttr);  // ╝
}

void DrawColumnHeader(Context& ctx) {
    if (ctx.Settings.SerialOn) {
        DrawNumberedLogColumnHeader(ctx);
        return;
    }
    const std::string& header = LogColumnHeader();
    for (size_t i = 0; i < header.size(); ++i) {
        auto ch = static_cast<uint8_t>(header[i]);
        uint8_t attr = ch == kHorizontal ? kFrameAttr : kHeaderLabelAttr;
        PutScreenCell(ctx, kHeaderColumn + static_cast<int>(i), kFrameTop, ch, attr);
    }
}

// Blanks `clearWidth` cells at (column, line), then writes the text there.
void WriteField(Context& ctx, int column, int line, int clearWidth, std::string_view text) {
    ctx.Con.GotoXY(column, line);
    ctx.Con.Write(std::string(static_cast<size_t>(clearWidth), ' '));
    ctx.Con.GotoXY(column, line);
    ctx.Con.Write(text);
}

// The slots of the Logbook, and the entry row of a full log in the slot past them.
bool SlotExists(const Context& ctx, int slot) {
    const bool inLog = slot <= ctx.Log.LogCapacity || slot == ctx.Log.NextQso;
    return slot >= 1 && inLog && static_cast<size_t>(slot) < ctx.Log.Slots.size();
}

// Near the end of the Logbook a window line may fall past the last slot; it stays blank.
void DrawSlotOrBlank(Context& ctx, int slot, int line) {
    if (SlotExists(ctx, slot)) {
        DrawContactLine(ctx, slot, line);
        return;
    }
    ctx.Con.GotoXY(1, line);
    ctx.Con.ClrEol();
}

constexpr LogColumns kPlainColumns{
    logcol::kNumber, logcol::kTime, logcol::kCall, logcol::kRstSent, logcol::kRstRcvd, 0,
    logcol::kBand,   logcol::kLoc,  logcol::kMode, logcol::kPoints,  logcol::kBonus};
constexpr LogColumns kNumberedColumns{lognrcol::kNumber,  lognrcol::kTime,    lognrcol::kCall,
                                      lognrcol::kRstSent, lognrcol::kRstRcvd, lognrcol::kRcvdNr,
                                      lognrcol::kBand,    lognrcol::kLoc,     lognrcol::kMode,
                                      lognrcol::kPoints,  lognrcol::kBonus};

}  // namespace

const LogColumns& ContactLineColumns(const Context& ctx) {
    return ctx.Settings.SerialOn ? kNumberedColumns : kPlainColumns;
}

void SelectLogWindow(Context& ctx) {
    ctx.Con.Window(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
    ctx.Con.TextBackground(colour::kGreen);
}

void DrawLogFrame(Context& ctx) {
    DrawFrameBox(ctx);
    DrawColumnHeader(ctx);
    SelectLogWindow(ctx);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
}

void DrawContactLine(Context& ctx, int slot, int line) {
    if (ctx.Settings.SerialOn) {
        DrawContactLineWithNumber(ctx, slot, line, RowRcvdNumber(ctx, slot));
        DrawUnsavedMark(ctx, slot, line);
        return;
    }
    const QsoRecord& r = ctx.Log.Slot(slot);
    WriteField(ctx, logcol::kNumber, line, 5, r.Number.View());
    WriteField(ctx, logcol::kTime, line, 5, r.Time.View());
    WriteField(ctx, logcol::kCall, line, 15, r.Call.View());
    WriteField(ctx, logcol::kRstSent, line, 4, r.RstSent.View());
    WriteField(ctx, logcol::kRstRcvd, line, 4, r.RstRcvd.View());
    WriteField(ctx, logcol::kBand, line, 5, r.Band.View());
    WriteField(ctx, logcol::kMode, line, 4, r.Mode.View());
    WriteField(ctx, logcol::kLoc, line, 7, r.Loc.View());
    // Five columns for the points: 2000 km on 47 GHz scores 12000, and a shorter
    // score drawn later on the same line must not leave its last digit behind.
    WriteField(ctx, logcol::kPoints, line, 5, PadNumber(r.Points, 4));
    // A bonus is at most three digits; a wider value from a damaged file is cut
    // before the window's last column, where writing would scroll the window.
    ctx.Con.GotoXY(logcol::kBonus, line);
    ctx.Con.Write(PadNumber(r.Bonus, 3).substr(0, kWindowRight - kWindowLeft - logcol::kBonus + 1));
    DrawUnsavedMark(ctx, slot, line);
}

void DrawLogWindow(Context& ctx) {
    Logbook& log = ctx.Log;
    log.CurrentRow = 1;
    const int loaded = log.CurrentQso;
    const int first = loaded <= kLogWindowLines - 1 ? 1 : loaded - (kLogWindowLines - 1);
    int line = 1;
    ctx.Con.GotoXY(1, line);
    for (int slot = first; slot <= loaded + 1; ++slot) {
        DrawSlotOrBlank(ctx, slot, line);
        if (line < kLogWindowLines) {
            ++line;
            ++log.CurrentRow;
            ctx.Con.GotoXY(1, line);
        } else {
            // The window scrolls up and the next slot goes on the last line again.
            ctx.Con.GotoXY(1, kLogWindowLines);
            ctx.Con.NewLine();
        }
    }
    --log.CurrentRow;
    SetCurrentQso(ctx, log.NextQso);
}

void RedrawLogWindow(Context& ctx, Anchor anchor) {
    const int current = ctx.Log.CurrentQso;
    RedrawLogWindowFrom(ctx, anchor == Anchor::Top ? current : current - (kLogWindowLines - 1));
}

void RedrawLogWindowFrom(Context& ctx, int first) {
    for (int line = 1; line <= kLogWindowLines; ++line)
        DrawSlotOrBlank(ctx, first + line - 1, line);
}

void RedrawLogLayout(Context& ctx) {
    DrawFrameBox(ctx);
    DrawColumnHeader(ctx);
    SelectLogWindow(ctx);
    ctx.Con.TextColor(colour::kWhite);
    // The plain layout leaves the first columns of a line as they are.
    ctx.Con.ClrScr();
    // The lines after the entry row stay blank, and the entry row shows no
    // points yet, as the entry loop leaves them.
    const int first = ctx.Log.CurrentQso - ctx.Log.CurrentRow + 1;
    for (int line = 1; line <= kLogWindowLines; ++line) {
        const int slot = first + line - 1;
        if (slot > ctx.Log.NextQso) break;
        DrawSlotOrBlank(ctx, slot, line);
        if (slot == ctx.Log.NextQso)
            PutLogText(ctx, ContactLineColumns(ctx).Points, line,
                       std::string(kPointsAndBonus, ' '));
    }
}

void PutLogText(Context& ctx, int column, int line, std::string_view text) {
    const WindowRect w = ctx.Con.CurrentWindow();
    for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= w.Width(); ++i)
        ctx.Con.Screen().Set(w.Left + column + static_cast<int>(i) - 2, w.Top + line - 2,
                             Cell{static_cast<uint8_t>(text[i]), ctx.Con.TextAttr()});
}

std::string PointsText(long points) {
    std::string text = PadNumber(points, 4);
    if (text.size() < 5) text.push_back(' ');
    return text;
}

}  // namespace teskalo
