#include "app/call_database_view.h"

#include <optional>
#include <vector>

#include "database/call_loc_database.h"
#include "database/dbase_command.h"
#include "model/text_edit.h"
#include "platform/term/pc_colour.h"
#include "screen/cursor_shape.h"
#include "screen/header_status.h"
#include "screen/log_window.h"
#include "screen/message_line.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

inline constexpr int kFoundPageLines = 22;

std::string UpperText(std::string text) {
    for (char& c : text) c = static_cast<char>(UpperLetter(static_cast<unsigned char>(c)));
    return text;
}

// One match of the Alt-D list, cut to the window so it never wraps into the next line.
void WriteFoundLine(Context& ctx, int count, const std::string& entry) {
    // Cell writes are clipped at the frame and never move the cursor on.
    WriteTextAt(ctx.Con, 1, ctx.Con.WhereY(),
                std::string(" ").append(PadNumber(count, 5)) + "  " + entry, ctx.Con.TextAttr());
}

// Lists the matches; false when Esc stopped the listing at a page end.
bool ListMatches(Context& ctx, const std::vector<std::string>& matches) {
    int count = 0;
    for (const std::string& entry : matches) {
        WriteFoundLine(ctx, ++count, entry);
        if (count % kFoundPageLines != 0) {
            ctx.Con.NewLine();
            continue;
        }
        const PcKey k = ctx.Keys.Read();
        ctx.Con.NewLine();
        if (k == Char(key::kEsc)) return false;
    }
    return true;
}

// The text to search for; nothing when Esc gave the search up.
std::optional<std::string> AskSearchText(Context& ctx) {
    ctx.Con.TextBackground(colour::kBlue);
    ctx.Popups.OpenPopup(ctx.Con, 50, 2, 75, 4, " SEARCH DBASE ", 11, 12);
    ctx.Con.ClrScr();
    ctx.Con.GotoXY(3, 1);
    std::optional<std::string> text = ctx.Con.ReadLineOrEsc(ctx.Keys, 14);
    ctx.Popups.ClosePopup(ctx.Con);
    if (text) *text = UpperText(*text);
    return text;
}

}  // namespace

void ShowCallLookup(Context& ctx, const std::string& call, bool partialCheck) {
    const std::vector<std::string> found = LookupCall(ctx, call, partialCheck);
    // Written over the check window that the duplicate check has just drawn.
    ctx.Con.Window(1, 19, 56, 25);
    ctx.Con.TextBackground(colour::kRed);
    for (const std::string& locator : found) ctx.Con.Write(locator + " ");
    ctx.Con.TextColor(colour::kWhite);
    SelectLogWindow(ctx);
}

void TellCallDatabaseTooLong(Context& ctx) {
    MessageBox(ctx, CallDatabaseTooLongText(ctx), "DBASE");
}

void SearchDatabase(Context& ctx) {
    const std::optional<std::string> asked = AskSearchText(ctx);
    if (!asked) {
        ctx.Con.TextBackground(colour::kGreen);
        return;
    }
    const std::string& text = *asked;
    ctx.Popups.OpenPopup(ctx.Con, 50, 2, 76, 25, " FOUND in DBASE ", 11, 12);
    SetCursorShape(ctx, CursorShape::Hidden);
    ctx.Con.ClrScr();
    const std::vector<std::string> matches = FindEntries(ctx, text);
    const bool completed = ListMatches(ctx, matches);
    if (matches.empty()) ctx.Con.Write("  Nothing found...");
    if (completed) ctx.Keys.Read();
    ctx.Popups.ClosePopup(ctx.Con);
    RestoreCursorShape(ctx);
    ctx.Con.TextBackground(colour::kGreen);
}

void DbaseCommand(Context& ctx) {
    if (ToggleCallDatabase(ctx)) TellCallDatabaseTooLong(ctx);
    WriteHeaderStatus(ctx, HeaderField::Dbase, ctx.Station.DbaseOn ? "ON" : "OFF");
}

}  // namespace teskalo
