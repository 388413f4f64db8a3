// The duplicate check as the operator sees it: the check window lists the
// earlier contacts found, the dupe is marked in the log row and announced.

#include "app/check_duplicate.h"

#include "keyer/fkey_messages.h"
#include "platform/term/console.h"
#include "platform/term/pc_colour.h"
#include "scoring/scoring.h"
#include "screen/check_window.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

constexpr size_t kDupeCallWidth = 9;
constexpr char kDupeFill = static_cast<char>(219);  // █
constexpr size_t kCheckLineWidth = 60;              // one short of the window: no wrap

// One line that scrolls the check window, as a written line does; another
// position's contact says whose it is.
void WriteCheckLine(Context& ctx, const DupeCheck::Line& line, int colour) {
    std::string text = CheckLineText(line.Record);
    if (!line.Position.empty()) text += " by " + line.Position;
    ctx.Con.TextColor(colour);
    ctx.Con.Write(text.substr(0, kCheckLineWidth));
    ctx.Con.NewLine();
}

void MarkDupeInLogRow(Context& ctx, const std::string& call) {
    std::string text = call;
    if (text.size() < kDupeCallWidth) text.append(kDupeCallWidth - text.size(), kDupeFill);
    ctx.Con.GotoXY(ContactLineColumns(ctx).Call, ctx.Log.CurrentRow);
    ctx.Con.TextColor(colour::kLightRed);
    ctx.Con.Write(text);
    ctx.Con.TextColor(colour::kWhite);
}

}  // namespace

bool CheckDuplicate(Context& ctx, const std::string& call, const std::string& bandLabel,
                    bool alert) {
    const DupeCheck found = FindDuplicates(ctx, call, bandLabel);
    OpenCheckWindow(ctx);
    bool noticed = false;
    for (const DupeCheck::Line& line : found.Lines) {
        // One notice is enough: a second would only restart the same text.
        if (line.Dupe && alert && !noticed) DupeNotice(ctx);
        noticed = noticed || line.Dupe;
        WriteCheckLine(ctx, line, line.Dupe ? colour::kLightRed : colour::kWhite);
    }
    ctx.Con.Window(2, 10, 60, 17);
    ctx.Con.TextBackground(colour::kGreen);
    ctx.Con.TextColor(colour::kWhite);
    if (found.Dupe) MarkDupeInLogRow(ctx, call);
    return found.Dupe;
}

void RefreshDupeFlag(Context& ctx) {
    const QsoRecord& r = ctx.Log.Current();
    ctx.Entry.DupeFlag = FindDuplicates(ctx, r.Call.Str(), r.Band.Str()).Dupe;
}

}  // namespace teskalo
