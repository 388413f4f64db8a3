#include "commands/message_line.h"

#include "core/log_window.h"
#include "keyer/text_services.h"

namespace teskalo {

namespace {
constexpr size_t kMessageLength = 35;
constexpr int kMessageColumn = 14;
constexpr int kMessageRow = 19;
}  // namespace

void MessageLine(Context& ctx, const std::string& text) {
    const std::string shown = text.substr(0, kMessageLength);
    const int n = static_cast<int>(shown.size());
    ctx.Con.Window(kMessageColumn, kMessageRow, n + kMessageColumn + 1, kMessageRow);
    ctx.Con.TextBackground(5);
    ctx.Con.TextColor(15);
    ctx.Con.ClrScr();
    // The window is one cell wider than the text, so writing it never scrolls.
    ctx.Con.Write(" " + UpperAscii(shown));
    SelectLogWindow(ctx);
}

int MessageBox(Context& ctx, const std::string& text, const std::string& title) {
    const int length = static_cast<int>(text.size());
    const int h = (length + 1) / 2 + 3;  // half the length, halves rounded up
    ctx.Popups.OpenPopup(ctx.Con, 32 - h, 21, 32 + h, 23, " " + title + " ", 79, 78);
    ctx.Con.TextBackground(4);
    ctx.Con.TextColor(15);
    ctx.Con.ClrScr();
    ctx.Con.Write(text);
    ctx.Con.GotoXY(length, 1);
    const int key = ctx.Keys.ReadKey();
    ctx.Popups.ClosePopup(ctx.Con);
    return key;
}

}  // namespace teskalo
