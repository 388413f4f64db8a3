#include "keyer/line_input.h"

#include "screen/popup.h"

namespace teskalo {
namespace {

constexpr uint8_t kFullBlock = 219;
constexpr char kVisibleCursor[] = "_";

// Blocks in the background colour make the field look empty on any palette.
void PaintField(Context& ctx, int x, int y, int cells) {
    const uint8_t background = static_cast<uint8_t>((ctx.Con.TextAttr() >> 4) & 0x07);
    const uint8_t attr = static_cast<uint8_t>(background | (background << 4));
    FillCellsAt(ctx.Con, x, y, cells, kFullBlock, attr);
}

// Written cell by cell: a text with its cursor as long as the field reaches
// the window's last cell, where a console write would scroll the line away.
void ShowField(Context& ctx, int x, int y, int cells, const std::string& text, bool cursor) {
    PaintField(ctx, x, y, cells);
    WriteTextAt(ctx.Con, x, y, cursor ? text + kVisibleCursor : text, ctx.Con.TextAttr());
}

// An extended key is thrown away with everything typed after it.
PcKey ReadInputKey(Context& ctx) {
    const PcKey k = ctx.Keys.Read();
    if (k.Extended) ctx.Keys.FlushKeys();
    return k;
}

}  // namespace

std::string LineInput(Context& ctx, int x, int y, int maxLength, const std::string& initial) {
    const int cells = maxLength + 1;
    const size_t keep = static_cast<size_t>(maxLength);
    std::string text = initial;
    ShowField(ctx, x, y, cells, text, true);
    PcKey k = ReadInputKey(ctx);
    if (!k.Extended && k != Char(key::kBackspace) && k != Char(key::kEnter) && k != Char(key::kEsc))
        text = std::string(1, static_cast<char>(k.Code));
    while (k != Char(key::kEnter)) {
        if (k == Char(key::kEsc)) {
            text.clear();
            break;
        }
        ShowField(ctx, x, y, cells, text, true);
        k = ReadInputKey(ctx);
        if (k == Char(key::kBackspace) && !text.empty()) text.pop_back();
        if (!k.Extended && k.Code >= ' ') text.push_back(static_cast<char>(k.Code));
        if (text.size() > keep) text.erase(0, 1);  // scrolls: the last characters stay
    }
    ShowField(ctx, x, y, cells, text, false);
    return text;
}

}  // namespace teskalo
