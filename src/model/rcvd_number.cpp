/*
 * Routes a row's received number to the Logbook's entry field when the slot is NextQso, and
 * otherwise to the extras, keyed by band group and slot.
 */
#include "model/rcvd_number.h"

namespace teskalo {

ContactKey SlotContactKey(const Context& ctx, int slot) {
    return {BandLogGroup(ctx.Log.CurrentBand), slot};
}

std::string RowRcvdNumber(const Context& ctx, int slot) {
    if (slot == ctx.Log.NextQso) return ctx.Log.EntryRcvdNumber;
    return ctx.Extras.RcvdNumber(SlotContactKey(ctx, slot));
}

void SetRowRcvdNumber(Context& ctx, int slot, const std::string& number) {
    if (slot == ctx.Log.NextQso) {
        ctx.Log.EntryRcvdNumber = number;
        return;
    }
    const ContactKey key = SlotContactKey(ctx, slot);
    const ContactExtra* found = ctx.Extras.Find(key);
    // Starts from the stored extra so that whatever else it holds is kept.
    ContactExtra extra = found ? *found : ContactExtra{};
    extra.RcvdNumber = number;
    ctx.Extras.Set(key, std::move(extra));
}

}  // namespace teskalo
