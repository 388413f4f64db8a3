/*
 * Asks for one line in a popup, hands it to the network link and, once the link has taken it,
 * notes the same line here after the link's own position.
 */
#include "app/talk_command.h"

#include "app/net_station.h"
#include "keyer/line_input.h"
#include "platform/term/pc_colour.h"
#include "screen/bottom_line.h"

namespace teskalo {

namespace {

constexpr int kBottomLineLastColumn = 60;

std::string AskTalkLine(Context& ctx) {
    ctx.Popups.OpenPopup(ctx.Con, 7, 21, 72, 23, " TALK to the other positions ", 11, 12);
    ctx.Con.TextBackground(colour::kBlue);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
    std::string line = LineInput(ctx, 2, 1, static_cast<int>(kTalkTextMax), "");
    ctx.Popups.ClosePopup(ctx.Con);
    return line;
}

}  // namespace

void TalkCommand(Context& ctx) {
    // Checked before the popup opens, so that no line is typed when there is no link to take it.
    if (!ctx.Net.Link) {
        BottomLineMessage(ctx, "  " + NoNetworkText(ctx), kBottomLineLastColumn);
        return;
    }
    const std::string line = AskTalkLine(ctx);
    if (line.empty()) return;
    if (!ctx.Net.Link->Talk(line)) {
        BottomLineMessage(ctx, "  NET: the link is down, the line was not sent",
                          kBottomLineLastColumn);
        return;
    }
    // Reached only after Talk returned true: a refused line is not noted as sent.
    NoteNetLine(ctx, ctx.Net.Link->Position() + ": " + line);
}

}  // namespace teskalo
