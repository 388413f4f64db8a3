// Keyboard sending (Alt-K) and its status box.

#include "app/cw_keyboard_mode.h"

#include <string>

#include "app/field_editor.h"
#include "app/keyer_display.h"
#include "keyer/cw_abbreviate.h"
#include "keyer/cw_controls.h"
#include "keyer/send_queue.h"
#include "model/text_services.h"
#include "platform/keys/key_codes.h"
#include "platform/term/pc_colour.h"

namespace teskalo {
namespace {

using namespace key;

constexpr uint8_t kSpeedKeysFirst = kCtrlPgDn, kSpeedKeysLast = kCtrlPgUp;
constexpr uint8_t kKeyboardBoxColour = 139;  // blinking light cyan on black

bool Sendable(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '/' || c == '=' ||
           c == '?';
}

std::string Message(const Context& ctx, int n) {
    return ctx.Station.FKeyMessages.at(static_cast<size_t>(n - 1));
}

std::string CurrentCall(Context& ctx) {
    TickGuard guard(ctx.TickMutex);
    return ctx.Log.Current().Call.Str();
}

std::string Serial(const Context& ctx) {
    return SerialNumberText(ctx.Log).Str();
}

// Esc first stops what is going out; only on an idle keyer does it leave.
// The keyboard may have stopped the sending already when it read the Esc.
bool EscapeLeaves(Context& ctx) {
    bool pending = ctx.Keys.LastKeyStoppedSending();
    {
        TickGuard guard(ctx.TickMutex);
        pending = pending || !ctx.Keyer.CwSendQueue.Empty();
    }
    if (pending) AbortSending(ctx);
    return !pending;
}

// The function keys send texts suited to keyboard operation; no CQ mark, so
// the CQ loop is not restarted from here.
void SendFunctionKey(Context& ctx, uint8_t scan) {
    if (scan == kF1) return AppendToQueue(ctx, Message(ctx, 1));
    if (scan == kF2) return AppendToQueue(ctx, "5NN " + Serial(ctx) + " ");
    if (scan == kF5) return AppendToQueue(ctx, RemoveChar(CurrentCall(ctx), ' '));
    AppendToQueue(ctx, Message(ctx, scan - kF1 + 1));
}

// Returns true when the key leaves the mode.
bool OnExtendedKey(Context& ctx, uint8_t scan) {
    if (scan == kAltK || scan == kAltX) return true;
    if (scan >= kF1 && scan <= kF10) {
        SendFunctionKey(ctx, scan);
    } else if (scan == kInsert) {
        ReplaceQueue(ctx, std::string("+").append(CurrentCall(ctx)) + " 5NN -" + Serial(ctx) + " ");
    } else if (scan == kCtrlLeft || scan == kCtrlRight ||
               (scan >= kSpeedKeysFirst && scan <= kSpeedKeysLast)) {
        ShowCwControlChange(ctx, CwControlKey(ctx, scan));
    }
    return false;
}

bool OnCharacterKey(Context& ctx, int c) {
    if (c == key::kEsc) return EscapeLeaves(ctx);
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    if (Sendable(c)) AppendToQueue(ctx, std::string(1, static_cast<char>(c)));
    return false;  // nothing is echoed; the sidetone is the operator's echo
}

}  // namespace

void StatusBox(Context& ctx, int x, int y, const std::string& text, uint8_t colour) {
    int half = static_cast<int>((text.size() + 1) / 2) + 2;  // halves upwards
    if (half > 39) half = 39;
    ctx.Popups.OpenPopup(ctx.Con, x - half, y, x + half, y + 2, "", 79, 78);
    const uint8_t previous = ctx.Con.TextAttr();
    ctx.Con.SetTextAttr(colour);
    ctx.Con.ClrScr();
    ctx.Con.GotoXY(3, 1);
    ctx.Con.Write(text);
    ctx.Con.SetTextAttr(previous);
}

void CwKeyboardMode(Context& ctx) {
    SetCursorShape(ctx, CursorShape::Hidden);
    AbortSending(ctx);
    StatusBox(ctx, 32, 20, "CW = KEYBOARD", kKeyboardBoxColour);
    bool leave = false;
    while (!leave) {
        const PcKey k = ctx.Keys.Read();
        leave = k.Extended ? OnExtendedKey(ctx, k.Code) : OnCharacterKey(ctx, k.Code);
    }
    ctx.Con.TextColor(colour::kWhite);
    ctx.Popups.ClosePopup(ctx.Con);
    RestoreCursorShape(ctx);
}

}  // namespace teskalo
