/*
 * Asks for a search text in a popup, then walks back through the log and pauses for a key at each
 * match. The walk moves CurrentQso and CurrentRow together, so slot and window line stay paired
 * and the caller finds the editing position on the last contact shown. The upper-cased text is
 * also kept in ctx.Db.LogSearchText.
 */
#include "app/log_search_view.h"

#include <string>

#include "database/log_search.h"
#include "model/text_edit.h"
#include "platform/term/pc_colour.h"
#include "screen/cursor_shape.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

inline constexpr size_t kSearchLength = 12;
inline constexpr uint8_t kTriangle = 17;

std::string AskLogSearchText(Context& ctx) {
    ctx.Popups.OpenPopup(ctx.Con, 22, 22, 50, 24, " SEARCH IN THE LOG ", 11, 12);
    ctx.Con.ClrScr();
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.GotoXY(3, 1);
    std::string text = ctx.Con.ReadLine(ctx.Keys, static_cast<int>(kSearchLength));
    for (char& c : text) c = static_cast<char>(UpperLetter(static_cast<unsigned char>(c)));
    ctx.Popups.ClosePopup(ctx.Con);
    return text;
}

// One contact back, keeping the window on it.
void StepBack(Context& ctx) {
    Logbook& log = ctx.Log;
    SetCurrentQso(ctx, log.CurrentQso - 1);
    if (log.CurrentRow == 1)
        RedrawLogWindow(ctx, Anchor::Top);
    else
        --log.CurrentRow;
}

// The mark after the call of the current contact; it stays until the window is redrawn.
void MarkMatch(Context& ctx) {
    const QsoRecord& r = ctx.Log.Current();
    ctx.Con.GotoXY(ContactLineColumns(ctx).Call + static_cast<int>(r.Call.Size()),
                   ctx.Log.CurrentRow);
    ctx.Con.TextColor(colour::kLightMagenta);
    ctx.Con.WriteChar(kTriangle);
    ctx.Con.TextColor(colour::kWhite);
}

// Steps back to the next earlier match, or to contact 1.
void StepToMatch(Context& ctx, const std::string& text) {
    // The step comes before the test, so the contact already shown is not found again. On contact
    // 1 nothing moves.
    while (ctx.Log.CurrentQso > 1) {
        StepBack(ctx);
        if (MatchesSearch(ctx, ctx.Log.CurrentQso, text)) {
            MarkMatch(ctx);
            return;
        }
    }
}

}  // namespace

void SearchLog(Context& ctx) {
    const std::string text = AskLogSearchText(ctx);
    ctx.Db.LogSearchText = text;
    SetCursorShape(ctx, CursorShape::Hidden);
    PcKey k;
    // A key is awaited even when contact 1 is reached without a match, so the operator sees where
    // the search ended; there any key ends it.
    do {
        StepToMatch(ctx, text);
        k = ctx.Keys.Read();
    } while (ctx.Log.CurrentQso != 1 && k != Char(key::kEsc));
    // Keys typed ahead are dropped, so they do not reach the field entered next.
    ctx.Keys.FlushKeys();
    RestoreCursorShape(ctx);
    ctx.Con.GotoXY(ContactLineColumns(ctx).Call, ctx.Log.CurrentRow);
}

}  // namespace teskalo
