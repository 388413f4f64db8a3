#include <algorithm>
#include <string>

#include "core/check_window.h"
#include "keyer/fkey_messages.h"
#include "platform/console.h"
#include "scoring/scoring.h"

namespace teskalo {

namespace {

constexpr int kLightRed = 12;
constexpr int kWhite = 15;
constexpr int kCallColumn = 14;  // log-window column of the CALL field
constexpr size_t kDupeCallWidth = 9;
constexpr char kDupeFill = static_cast<char>(219);  // █

// "DDMMYY" as "DD-MM-YY"; a short date gives short pairs rather than failing.
std::string DateWithDashes(const std::string& date) {
    auto pair = [&date](size_t at) {
        return at < date.size() ? date.substr(at, 2) : std::string();
    };
    return pair(0) + "-" + pair(2) + "-" + pair(4);
}

std::string CheckLine(const QsoRecord& r) {
    return " " + std::string(r.Number.Size() < 4 ? 4 - r.Number.Size() : 0, ' ') + r.Number.Str() +
           " " + DateWithDashes(r.Date.Str()) + "  " + r.Time.Str() + " " + r.Call.Str() + " " +
           r.RstRcvd.Str() + " " + r.Band.Str() + " " + r.Loc.Str() + " " + r.Mode.Str() + " " +
           std::to_string(r.Points);
}

// One line that scrolls the check window, as a written line does.
void WriteCheckLine(Context& ctx, const QsoRecord& r, int colour) {
    ctx.Con.TextColor(colour);
    ctx.Con.Write(CheckLine(r));
    ctx.Con.NewLine();
}

void MarkDupeInLogRow(Context& ctx, const std::string& call) {
    std::string text = call;
    if (text.size() < kDupeCallWidth) text.append(kDupeCallWidth - text.size(), kDupeFill);
    ctx.Con.GotoXY(kCallColumn, ctx.Log.CurrentRow);
    ctx.Con.TextColor(kLightRed);
    ctx.Con.Write(text);
    ctx.Con.TextColor(kWhite);
}

}  // namespace

bool CheckDuplicate(Context& ctx, const std::string& call, const std::string& bandLabel,
                    bool alert) {
    OpenCheckWindow(ctx);
    bool dupe = false;
    const Logbook& log = ctx.Log;
    // Only contacts logged before the one being edited count, so the first
    // contact with a call is never its own dupe.
    const int last = std::min<int>(
        {log.CurrentQso - 1, log.NextQso - 1, static_cast<int>(log.Slots.size()) - 1});
    if (!call.empty()) {
        const std::string normalised = NormaliseCall(call);
        for (int n = 1; n <= last; ++n) {
            const QsoRecord& r = log.Slot(n);
            if (NormaliseCall(r.Call.Str()) == normalised && r.Band == bandLabel) {
                // One notice is enough: a second would only restart the same text.
                if (alert && !dupe) DupeNotice(ctx);
                dupe = true;
                WriteCheckLine(ctx, r, kLightRed);
            } else if (!dupe && r.Call.Str().find(call) != std::string::npos) {
                WriteCheckLine(ctx, r, kWhite);
            }
        }
    }
    ctx.Con.Window(2, 10, 60, 17);
    ctx.Con.TextBackground(2);
    ctx.Con.TextColor(kWhite);
    if (dupe) MarkDupeInLogRow(ctx, call);
    return dupe;
}

}  // namespace teskalo
