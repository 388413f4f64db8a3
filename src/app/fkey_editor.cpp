// The Shift-F editor of the stored messages.

#include "app/fkey_editor.h"

#include <array>
#include <string>

#include "app/field_editor.h"
#include "keyer/fkey_messages.h"
#include "keyer/line_input.h"
#include "model/text_services.h"
#include "platform/keys/key_codes.h"
#include "platform/term/console.h"

namespace teskalo {
namespace {

using namespace key;

constexpr size_t kMessageLength = 35;
constexpr uint8_t kTitleAttr = 10, kFrameAttr = 12;

constexpr std::array<const char*, 6> kMacroHelp = {
    "  %1  =  his_call",   "  %2  =  rst_send",    "  %3  =  serial_nr", "",
    "  +   =  acceler ON", "  -   =  acceler OFF",
};

// The popup is left open with its text area cleared, so the caller writes into it next and must
// close it later.
void OpenTextPopup(Context& ctx, int top, const std::string& title) {
    ctx.Popups.OpenPopup(ctx.Con, 13, top, 50, top + 2, title, kTitleAttr, kFrameAttr);
    ctx.Con.ClrScr();
}

}  // namespace

void ShowMacroHelp(Context& ctx) {
    ctx.Popups.OpenPopup(ctx.Con, 53, 17, 78, 24, " MACRO HELP ", kTitleAttr, kFrameAttr);
    ctx.Con.ClrScr();
    for (size_t i = 0; i < kMacroHelp.size(); ++i) {
        // The break comes before each line but the first, so no line feed follows the last one.
        if (i > 0) ctx.Con.NewLine();
        ctx.Con.Write(kMacroHelp[i]);
    }
}

void EditFKey(Context& ctx, uint8_t key) {
    // The scan codes are consecutive: 54h gives 1 and 5Dh gives 10. Any other key returns before a
    // popup is open, so there is nothing to close.
    const int n = key - kShiftF1 + 1;
    if (n < 1 || n > 10) return;
    std::string& message = ctx.Station.FKeyMessages[static_cast<size_t>(n - 1)];
    const std::string current = message;
    const std::string number = PadNumber(n, 2);

    ShowMacroHelp(ctx);
    OpenTextPopup(ctx, 19, " Current F" + number + " text");
    ctx.Con.Write(current);
    OpenTextPopup(ctx, 22, " New F" + number + " text");
    SetCursorShape(ctx, CursorShape::Hidden);
    // Upper case is applied to the whole answer, and the resize below caps what is stored at 35
    // characters whatever LineInput returns.
    std::string typed = UpperAscii(LineInput(ctx, 1, 1, kMessageLength, ""));
    if (typed.size() > kMessageLength) typed.resize(kMessageLength);
    SetCursorShape(ctx, CursorShape::Underline);

    // A message cannot be emptied here. F1 is read by the clock tick for the
    // CQ loop, so it is replaced whole under the guard.
    if (!typed.empty()) {
        // Locked only after the input has ended, so the mutex is not held while the operator
        // types.
        TickGuard guard(ctx.TickMutex);
        message = typed;
    }
    // Three closes match the three opens above: macro help, current text, new text. An empty
    // answer passes here too.
    for (int i = 0; i < 3; ++i) ctx.Popups.ClosePopup(ctx.Con);
}

}  // namespace teskalo
