#include "screen/message_line.h"

#include "model/text_services.h"
#include "platform/pc_colour.h"
#include "screen/log_window.h"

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
    ctx.Con.TextBackground(colour::kMagenta);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
    // The window is one cell wider than the text, so writing it never scrolls.
    ctx.Con.Write(std::string(" ").append(UpperAscii(shown)));
    SelectLogWindow(ctx);
}

int MessageBox(Context& ctx, const std::string& text, const std::string& title) {
    const int length = static_cast<int>(text.size());
    const int h = (length + 1) / 2 + 3;  // half the length, halves rounded up
    ctx.Popups.OpenPopup(ctx.Con, 32 - h, 21, 32 + h, 23, " " + title + " ", 79, 78);
    ctx.Con.TextBackground(colour::kRed);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
    ctx.Con.Write(text);
    ctx.Con.GotoXY(length, 1);
    const int key = ctx.Keys.ReadKey();
    ctx.Popups.ClosePopup(ctx.Con);
    return key;
}

}  // namespace teskalo
