// The CHK lists: while a call or locator is typed, the logged contacts whose
// call (or locator) begins with the text so far are listed below the log,
// then those of the other positions on the same band with their position.

#include <string>
#include <string_view>

#include "app/field_editor.h"
#include "platform/term/pc_colour.h"
#include "screen/check_window.h"
#include "screen/log_window.h"
#include "screen/popup.h"

namespace teskalo {
namespace {

inline constexpr int kFirstColumn = 3;
inline constexpr int kColumnStep = 14;
inline constexpr int kLastColumn = 46;  // four columns: 3, 17, 31, 45
inline constexpr int kLinesPerColumn = 7;
inline constexpr size_t kEntryWidth = 13;  // a blank column between entries

enum class MatchField { Call, Loc };

std::string_view FieldOf(const QsoRecord& r, MatchField field) {
    return field == MatchField::Call ? r.Call.View() : r.Loc.View();
}

// Fills the columns of the check window one entry after another.
struct MatchList {
    Console& Con;
    int Column = kFirstColumn;
    int Line = 1;

    bool Full() const { return Column > kLastColumn; }
    void Add(const QsoRecord& r, const std::string& position) {
        Con.GotoXY(Column, Line);
        Con.TextColor(colour::kWhite);
        Con.Write(r.Call.View());
        if (!position.empty() && r.Call.Size() + 1 < kEntryWidth) {
            Con.TextColor(colour::kYellow);
            Con.Write(std::string(" ").append(position, 0, kEntryWidth - r.Call.Size() - 1));
        }
        if (++Line > kLinesPerColumn) {
            Column += kColumnStep;
            Line = 1;
        }
    }
};

// Lists the Calls of the logged contacts (other than the one being edited)
// whose `field` begins with `prefix`; an empty prefix matches nothing.
void ListMatches(Context& ctx, std::string_view prefix, MatchField field) {
    const WindowState saved = SaveWindowState(ctx.Con);
    OpenCheckWindow(ctx);
    const Logbook& log = ctx.Log;
    MatchList list{ctx.Con};
    auto matches = [&](const QsoRecord& r) {
        return !prefix.empty() && FieldOf(r, field).starts_with(prefix);
    };
    for (int i = 1; i < log.NextQso && !list.Full(); ++i) {
        if (i == log.CurrentQso) continue;
        if (matches(log.Slot(i))) list.Add(log.Slot(i), "");
    }
    const std::string_view band = log.Slot(log.CurrentQso).Band.View();
    for (const auto& [key, other] : ctx.Net.Others) {
        if (list.Full()) break;
        if (other.Record.Band == band && matches(other.Record))
            list.Add(other.Record, other.Position);
    }
    ctx.Con.TextColor(colour::kWhite);
    SelectLogWindow(ctx);
    ctx.Con.GotoXY(saved.CursorX, saved.CursorY);
}

}  // namespace

void InstantCallCheck(Context& ctx, const std::string& text) {
    ListMatches(ctx, std::string_view(text).substr(0, 10), MatchField::Call);
}

void InstantLocCheck(Context& ctx, const std::string& text) {
    ListMatches(ctx, std::string_view(text).substr(0, 6), MatchField::Loc);
}

}  // namespace teskalo
