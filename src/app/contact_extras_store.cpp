/*
 * Keeps ctx.Extras in step with the log's per-contact file: loading replaces the whole set, and
 * each new contact then adds an entry under its band group and number.
 */
#include "app/contact_extras_store.h"

#include "app/rig_follow.h"
#include "database/contact_extras_file.h"
#include "screen/bottom_line.h"

namespace teskalo {

namespace {
constexpr int kMessageLastColumn = 60;
}  // namespace

void LoadContactExtras(Context& ctx) {
    ContactExtrasLoad load = ReadContactExtras(ctx.Disk, ctx.Log.LogName);
    ctx.Extras = std::move(load.Extras);
    for (const std::string& m : load.Messages) BottomLineMessage(ctx, "  " + m, kMessageLastColumn);
}

void StoreNewContactExtras(Context& ctx, int n) {
    const int band = ctx.Log.CurrentBand;  // the band the entry row was prepared for
    // Noted before the frequency is worked out below, so that it can reflect the rig's present
    // state.
    if (ctx.Links.Rig) NoteRigReading(ctx, ctx.Links.Rig->Snapshot());
    ContactExtra extra;
    extra.FrequencyHz = ContactFrequencyHz(ctx, band);
    StoreNewContactExtra(ctx.Disk, ctx.Log.LogName, ctx.Extras, {BandLogGroup(band), n},
                         std::move(extra));
}

}  // namespace teskalo
