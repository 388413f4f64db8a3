// The CHK lists: while a call or locator is typed, the logged contacts whose
// call (or locator) begins with the text so far are listed below the log.

#include <string>
#include <string_view>

#include "app/field_editor.h"
#include "platform/pc_colour.h"
#include "screen/check_window.h"
#include "screen/log_window.h"
#include "screen/popup.h"

namespace teskalo {
namespace {

inline constexpr int kFirstColumn = 3;
inline constexpr int kColumnStep = 14;
inline constexpr int kLastColumn = 46;  // four columns: 3, 17, 31, 45
inline constexpr int kLinesPerColumn = 7;

enum class MatchField { Call, Loc };

std::string_view FieldOf(const QsoRecord& r, MatchField field) {
    return field == MatchField::Call ? r.Call.View() : r.Loc.View();
}

// Lists the Calls of the logged contacts (other than the one being edited)
// whose `field` begins with `prefix`; an empty prefix matches nothing.
void ListMatches(Context& ctx, std::string_view prefix, MatchField field) {
    const WindowState saved = SaveWindowState(ctx.Con);
    OpenCheckWindow(ctx);
    const Logbook& log = ctx.Log;
    int column = kFirstColumn;
    int line = 1;
    for (int i = 1; i < log.NextQso && column <= kLastColumn; ++i) {
        if (i == log.CurrentQso) continue;
        const QsoRecord& r = log.Slot(i);
        if (prefix.empty() || !FieldOf(r, field).starts_with(prefix)) continue;
        ctx.Con.GotoXY(column, line);
        ctx.Con.Write(r.Call.View());
        if (++line > kLinesPerColumn) {
            column += kColumnStep;
            line = 1;
        }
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
