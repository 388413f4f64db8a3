#include "screen/log_line_with_number.h"

#include "screen/log_window.h"

namespace teskalo {

namespace {

constexpr int kHeaderRow = 9;
constexpr int kHeaderFirstColumn = 2;  // screen column of the header's first character
constexpr int kWindowLeft = 2;         // screen column of window column 1
constexpr int kHeaderWidth = 59;
constexpr uint8_t kHorizontal = 205;  // ═
constexpr uint8_t kFrameAttr = 7;
constexpr uint8_t kHeaderLabelAttr = 11;

struct Label {
    int WindowColumn;
    const char* Text;
};
// Each label stands over the first column of its field; "#" over the last
// digit of the number, which is right-aligned.
constexpr Label kLabels[] = {
    {lognrcol::kNumber + 3, "#"}, {lognrcol::kTime, "UTC"},   {lognrcol::kCall, "CALL"},
    {lognrcol::kRstSent, "RS"},   {lognrcol::kRstRcvd, "RR"}, {lognrcol::kRcvdNr, "NR"},
    {lognrcol::kBand, "BAND"},    {lognrcol::kLoc, "LOC"},    {lognrcol::kMode, "MOD"},
    {lognrcol::kPoints, "POI"},   {lognrcol::kBonus, "BON"}};

// Writes the text into the window line's cells directly: the console would
// wrap, and scroll on the last line, after a character in the last column.
void PutField(Context& ctx, int column, int line, int clearWidth, std::string_view text) {
    const WindowRect w = ctx.Con.CurrentWindow();
    const int row = w.Top + line - 2;
    for (int i = 0; i < clearWidth && column + i <= w.Width(); ++i) {
        const size_t at = static_cast<size_t>(i);
        const char ch = at < text.size() ? text[at] : ' ';
        ctx.Con.Screen().Set(w.Left + column + i - 2, row,
                             Cell{static_cast<uint8_t>(ch), ctx.Con.TextAttr()});
    }
}

}  // namespace

const std::string& NumberedLogColumnHeader() {
    static const std::string header = [] {
        std::string h(kHeaderWidth, static_cast<char>(kHorizontal));
        for (const Label& l : kLabels)
            h.replace(static_cast<size_t>(l.WindowColumn + kWindowLeft - kHeaderFirstColumn - 1),
                      std::string_view(l.Text).size(), l.Text);
        return h;
    }();
    return header;
}

void DrawNumberedLogColumnHeader(Context& ctx) {
    const std::string& header = NumberedLogColumnHeader();
    for (size_t i = 0; i < header.size(); ++i) {
        const auto ch = static_cast<uint8_t>(header[i]);
        const uint8_t attr = ch == kHorizontal ? kFrameAttr : kHeaderLabelAttr;
        ctx.Con.Screen().Set(kHeaderFirstColumn - 1 + static_cast<int>(i), kHeaderRow - 1,
                             Cell{ch, attr});
    }
}

void DrawContactLineWithNumber(Context& ctx, int slot, int line, std::string_view rcvdNumber) {
    const QsoRecord& r = ctx.Log.Slot(slot);
    PutField(ctx, lognrcol::kNumber, line, 5, r.Number.View());
    PutField(ctx, lognrcol::kTime, line, 5, r.Time.View());
    PutField(ctx, lognrcol::kCall, line, 11, r.Call.View());
    PutField(ctx, lognrcol::kRstSent, line, 4, r.RstSent.View());
    PutField(ctx, lognrcol::kRstRcvd, line, 4, r.RstRcvd.View());
    PutField(ctx, lognrcol::kRcvdNr, line, 5, rcvdNumber.substr(0, 4));
    PutField(ctx, lognrcol::kBand, line, 5, r.Band.View());
    PutField(ctx, lognrcol::kLoc, line, 7, r.Loc.View());
    PutField(ctx, lognrcol::kMode, line, 4, r.Mode.View());
    PutField(ctx, lognrcol::kPoints, line, 6, PointsText(r.Points));
    // At most three digits fit; a wider bonus from a damaged file is cut.
    PutField(ctx, lognrcol::kBonus, line, 3, PadNumber(r.Bonus, 3));
}

}  // namespace teskalo
