#include "app/serial_field.h"

#include <string>

#include "app/confirm_quit.h"
#include "app/field_editor.h"
#include "app/rig_follow.h"
#include "database/contact_extras_file.h"
#include "model/rcvd_number.h"
#include "screen/header_status.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

constexpr int kWidth = static_cast<int>(kRcvdNumberDigits);
// Inside the title box of the header, right of the title (header columns 42..53).
constexpr char kMarkText[] = "SERIAL :  ON";
// With a rig, in the title box's lower edge (header columns 44..54), whose
// double line it replaces.
constexpr char kFrameMarkText[] = " SERIAL ON ";
constexpr char kFrameEdge = static_cast<char>(205);  // ═

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

NumberFieldExit EditRcvdNumberField(Context& ctx) {
    const uint8_t e =
        RcvdNumberFieldEditor(ctx, ContactLineColumns(ctx).RcvdNr, ctx.Log.CurrentRow, kWidth);
    ShowRowRcvdNumber(ctx);
    switch (e) {
        case exitcode::kEnter:
        case exitcode::kSpace:
            return NumberFieldExit::Loc;
        case exitcode::kTab:
            return NumberFieldExit::RstRcvd;
        case exitcode::kWipe:
            return NumberFieldExit::Call;
        case exitcode::kFollowed:
            return NumberFieldExit::Followed;
        case exitcode::kQuit:
            ConfirmQuit(ctx);
            return NumberFieldExit::Stay;
        default:
            return NumberFieldExit::Stay;
    }
}

void ShowRowRcvdNumber(Context& ctx) {
    ctx.Con.GotoXY(ContactLineColumns(ctx).RcvdNr, ctx.Log.CurrentRow);
    ctx.Con.Write(Padded(RowRcvdNumber(ctx, ctx.Log.CurrentQso), kRcvdNumberDigits + 1));
}

void StoreContactExtras(Context& ctx, int n, bool isNew) {
    const ContactKey key = SlotContactKey(ctx, n);
    if (isNew) {
        // Whatever an earlier log left under this number goes.
        ContactExtra extra;
        if (ctx.Settings.SerialOn) extra.RcvdNumber = ctx.Log.EntryRcvdNumber;
        // The rig's frequency now, when it is on the band the entry row was prepared for.
        extra.FrequencyHz = ContactFrequencyHz(ctx, ctx.Log.CurrentBand);
        ctx.Log.EntryRcvdNumber.clear();
        StoreNewContactExtra(ctx.Disk, ctx.Log.LogName, ctx.Extras, key, std::move(extra));
        return;
    }
    const ContactExtra* found = ctx.Extras.Find(key);
    StoreRevisedContactExtra(ctx.Disk, ctx.Log.LogName, ctx.Extras, key,
                             found ? *found : ContactExtra{});
}

void ToggleSerialField(Context& ctx) {
    ctx.Settings.SerialOn = !ctx.Settings.SerialOn;
    RedrawLogLayout(ctx);
    ShowSerialState(ctx);
}

void ShowSerialState(Context& ctx) {
    const bool on = ctx.Settings.SerialOn;
    if (ctx.Links.RigSetting.Target)
        WriteHeaderStatus(ctx, HeaderField::SerialInFrame,
                          on ? kFrameMarkText : std::string(sizeof kFrameMarkText - 1, kFrameEdge));
    else
        WriteHeaderStatus(ctx, HeaderField::Serial, on ? kMarkText : "");
}

}  // namespace teskalo
