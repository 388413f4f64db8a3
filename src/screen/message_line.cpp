#include "screen/message_line.h"

#include "model/text_services.h"
#include "platform/term/pc_colour.h"
#include "screen/log_window.h"
#include "screen/popup.h"

namespace teskalo {

namespace {
constexpr size_t kMessageLength = 35;
constexpr int kMessageColumn = 14;
constexpr int kMessageRow = 19;
// A blank before the longest text and one after it.
constexpr int kMessageLastColumn = kMessageColumn + static_cast<int>(kMessageLength) + 1;
}  // namespace

void MessageLine(Context& ctx, const std::string& text) {
    // The whole area is cleared first, so a shorter message leaves nothing of a
    // longer one before it; cell writes never scroll the one-line window.
    ctx.Con.Window(kMessageColumn, kMessageRow, kMessageLastColumn, kMessageRow);
    ctx.Con.TextBackground(colour::kMagenta);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
    WriteTextAt(ctx.Con, 1, 1, std::string(" ").append(UpperAscii(text.substr(0, kMessageLength))),
                ctx.Con.TextAttr());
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
    const int key = TwoByteForm(ctx.Keys.Read())[0];  // the answer as the callers compare it
    ctx.Popups.ClosePopup(ctx.Con);
    return key;
}

}  // namespace teskalo
