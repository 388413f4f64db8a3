// Moving the editing position through the log: line and page steps, smooth
// scrolling to either end, and jumps. Each keeps window line CurrentRow
// showing slot CurrentQso.

#include "app/log_navigation.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/term/pc_colour.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

constexpr int kPageLines = kLogWindowLines;
// One line of smooth scrolling; 25 lines a second.
constexpr uint32_t kScrollStepMs = 40;

// The multi-step movements hide the cursor so it does not flicker across the window.
void HideCursor(Context& ctx) {
    ctx.Con.SetCursorShape(CursorShape::Hidden);
}

void RestoreCursor(Context& ctx) {
    ctx.Con.SetCursorShape(ctx.Entry.InsertMode ? CursorShape::Block : CursorShape::Underline);
}

// One step up; false at the first contact, where there is nothing above.
bool StepUp(Context& ctx) {
    Logbook& log = ctx.Log;
    if (log.CurrentQso <= 1) return false;
    SetCurrentQso(ctx, log.CurrentQso - 1);
    if (log.CurrentRow > 1)
        --log.CurrentRow;
    else
        RedrawLogWindow(ctx, Anchor::Top);
    return true;
}

// One step down; false on the entry row, the last slot in use.
bool StepDown(Context& ctx) {
    Logbook& log = ctx.Log;
    if (log.CurrentQso >= log.NextQso) return false;
    SetCurrentQso(ctx, log.CurrentQso + 1);
    if (log.CurrentRow < kLogWindowLines)
        ++log.CurrentRow;
    else
        RedrawLogWindow(ctx, Anchor::Bottom);
    return true;
}

void Page(Context& ctx, bool (*step)(Context&)) {
    HideCursor(ctx);
    for (int i = 0; i < kPageLines && step(ctx); ++i) {
    }
    RestoreCursor(ctx);
}

// Steps until the end is reached or a key is pressed, one line at a time at a
// pace the eye can follow, so that the operator sees where the log is and
// the key meant to stop it arrives while it still moves. That one key is used
// up: it stops the scrolling and nothing else, and keys typed after it stay.
void Scroll(Context& ctx, bool (*step)(Context&)) {
    HideCursor(ctx);
    while (step(ctx)) {
        ctx.DelayMs(kScrollStepMs);
        if (ctx.Keys.KeyPressed()) {
            ctx.Keys.Read();
            break;
        }
    }
    RestoreCursor(ctx);
}

void ShowFromTop(Context& ctx, uint16_t qso) {
    SetCurrentQso(ctx, qso);
    ctx.Log.CurrentRow = 1;
    RedrawLogWindow(ctx, Anchor::Top);
    ctx.Con.GotoXY(ContactLineColumns(ctx).Call, 1);
}

// The whole line as an unsigned 16-bit number, blanks around it allowed.
std::optional<uint16_t> ParseContactNumber(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return std::nullopt;
    size_t end = text.find_last_not_of(' ') + 1;
    uint16_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return value;
}

std::optional<uint16_t> AskContactNumber(Context& ctx) {
    ctx.Popups.OpenPopup(ctx.Con, 23, 22, 41, 24, " JUMP TO ", 11, 12);
    ctx.Con.ClrScr();
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.GotoXY(3, 1);
    ctx.Con.Write("QSO Nr : ");
    // Five characters hold any 16-bit number and stay inside the one-line popup.
    std::string input = ctx.Con.ReadLine(ctx.Keys, 5);
    ctx.Popups.ClosePopup(ctx.Con);
    return ParseContactNumber(input);
}

}  // namespace

void LineUp(Context& ctx) {
    StepUp(ctx);
}
void LineDown(Context& ctx) {
    StepDown(ctx);
}
void PageUp(Context& ctx) {
    Page(ctx, StepUp);
}
void PageDown(Context& ctx) {
    Page(ctx, StepDown);
}
void ScrollToStart(Context& ctx) {
    Scroll(ctx, StepUp);
}
void ScrollToEnd(Context& ctx) {
    Scroll(ctx, StepDown);
}

// Both jumps work in a log of any length: the operator who presses Alt-E
// expects the entry row, and typing on there must never go into an earlier
// contact because the log was short.
void JumpToStart(Context& ctx) {
    ShowFromTop(ctx, 1);
}

// The entry row on the last line, or, while the whole log fits in the window,
// on its own line below contact 1.
void JumpToEnd(Context& ctx) {
    Logbook& log = ctx.Log;
    const uint8_t row = static_cast<uint8_t>(std::min<int>(log.NextQso, kLogWindowLines));
    SetCurrentQso(ctx, log.NextQso);
    log.CurrentRow = row;
    RedrawLogWindowFrom(ctx, log.NextQso - row + 1);
    ctx.Con.GotoXY(ContactLineColumns(ctx).Call, row);
}

void JumpToNumber(Context& ctx) {
    std::optional<uint16_t> number = AskContactNumber(ctx);
    if (!number || *number < 1 || *number >= ctx.Log.NextQso) return;
    ShowFromTop(ctx, *number);
}

}  // namespace teskalo
