#include "app/rig_follow.h"

#include "app/band_change.h"
#include "database/band_log.h"
#include "model/band_table.h"

namespace teskalo {

bool EntryRowEmpty(const Context& ctx) {
    const Logbook& log = ctx.Log;
    if (log.CurrentQso != log.NextQso) return false;
    const QsoRecord& r = log.Slot(log.CurrentQso);
    return r.Call.Empty() && r.Loc.Empty();
}

void NoteRigReading(Context& ctx, const RigSnapshot& reading) {
    const int band = BandOfFrequency(reading.FrequencyHz);
    if (band != 0) ctx.Links.LastHzInBand[static_cast<size_t>(band)] = reading.FrequencyHz;
}

RigFollow FollowRig(Context& ctx, const RigSnapshot& reading, bool inCallField) {
    StationLinks& links = ctx.Links;
    if (!reading.Connected) return RigFollow::None;  // a lost rig does not steer the log
    const int band = BandOfFrequency(reading.FrequencyHz);
    const int mode = reading.Mode;
    const bool bandMoved = band != 0 && band != links.FollowedBand;
    const bool modeMoved = mode != kRigModeNone && mode != links.FollowedMode;
    if ((!bandMoved && !modeMoved) || !EntryRowEmpty(ctx)) return RigFollow::None;
    if (!inCallField) return RigFollow::WantsCallField;

    RigFollow done = RigFollow::None;
    if (bandMoved) {
        links.FollowedBand = band;
        if (band != ctx.Log.CurrentBand) {
            ChooseBand(ctx, band);
            done = RigFollow::Band;
        }
    }
    // A new band's log brings the mode of its last contact: the rig's mode
    // goes over it, so the row matches what is on the air.
    if (mode != kRigModeNone && (modeMoved || done == RigFollow::Band)) {
        links.FollowedMode = mode;
        if (mode != ctx.Log.CurrentMode) {
            ChooseMode(ctx, mode);
            if (done == RigFollow::None) done = RigFollow::Mode;
        }
    }
    return done;
}

int64_t ContactFrequencyHz(const Context& ctx, int band) {
    if (band < 1 || band > kBandCount) return 0;
    return ctx.Links.LastHzInBand[static_cast<size_t>(band)];
}

}  // namespace teskalo
