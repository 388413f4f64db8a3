/*
 * Turns a rig reading into a band and frequency on the air and moves the log's band and mode after
 * it. FollowRig and ContactFrequencyHz both go through RigReadingOnAir, so a transverter counts
 * alike for both. The band and mode last followed are kept in ctx.Links, and a reading is compared
 * with those, not with the log.
 */
#include "app/rig_follow.h"

#include <cstdlib>

#include "app/band_change.h"
#include "database/band_log.h"
#include "model/band_table.h"

namespace teskalo {

namespace {

// The cast cuts off decimals, so the added 0.5 rounds: a product of 143999999.9999 still gives
// 144000000.
int64_t NominalHz(int band) {
    return static_cast<int64_t>(std::atof(BandTable(band).FreqText) * 1e6 + 0.5);
}

}  // namespace

bool EntryRowEmpty(const Context& ctx) {
    const Logbook& log = ctx.Log;
    if (log.CurrentQso != log.NextQso) return false;
    const QsoRecord& r = log.Slot(log.CurrentQso);
    return r.Call.Empty() && r.Loc.Empty();
}

RigOnAir RigReadingOnAir(const Context& ctx, int64_t rigHz) {
    const int band = ctx.Log.CurrentBand;
    if (band >= 1 && band <= kBandCount) {
        const int64_t lo = ctx.Settings.TransverterLoHz[static_cast<size_t>(band)];
        // With LO 10224 MHz, a rig at 144.2 MHz passes both tests as 10368.2 MHz. An IF outside
        // the known bands gives 0, and then the sum alone decides.
        const int ifBand = lo > 0 ? BandOfFrequency(NominalHz(band) - lo) : 0;
        const bool inIf = ifBand == 0 || BandOfFrequency(rigHz) == ifBand;
        if (lo > 0 && inIf && BandOfFrequency(rigHz + lo) == band) return {band, rigHz + lo, true};
    }
    return {BandOfFrequency(rigHz), rigHz, false};
}

RigFollow FollowRig(Context& ctx, const RigSnapshot& reading) {
    StationLinks& links = ctx.Links;
    if (!reading.Connected) return RigFollow::None;  // a lost rig does not steer the log
    const int band = RigReadingOnAir(ctx, reading.FrequencyHz).Band;
    const int mode = reading.Mode;
    const bool bandMoved = band != 0 && band != links.FollowedBand;
    const bool modeMoved = mode != kRigModeNone && mode != links.FollowedMode;
    // Returns before FollowedBand and FollowedMode are updated, so a move put off by a typed call
    // or locator still counts as new at a later reading.
    if ((!bandMoved && !modeMoved) || !EntryRowEmpty(ctx)) return RigFollow::None;

    RigFollow done = RigFollow::None;
    if (bandMoved) {
        links.FollowedBand = band;
        if (band != ctx.Log.CurrentBand) {
            ChooseBand(ctx, band);
            done = RigFollow::Band;
        }
    }
    // The rig moved: a new mode of the rig is taken, and on the log's band the
    // rig's mode is what is on the air, whichever band or mode key the
    // operator pressed before.
    if (mode != kRigModeNone) {
        links.FollowedMode = mode;
        if ((modeMoved || band == ctx.Log.CurrentBand) && mode != ctx.Log.CurrentMode) {
            ChooseMode(ctx, mode);
            if (done == RigFollow::None) done = RigFollow::Mode;
        }
    }
    return done;
}

int64_t ContactFrequencyHz(const Context& ctx, int band) {
    if (band < 1 || band > kBandCount || !ctx.Links.Rig) return 0;
    const RigSnapshot rig = ctx.Links.Rig->Snapshot();
    if (!rig.Connected) return 0;
    const RigOnAir onAir = RigReadingOnAir(ctx, rig.FrequencyHz);
    return onAir.Band == band ? onAir.FrequencyHz : 0;
}

}  // namespace teskalo
