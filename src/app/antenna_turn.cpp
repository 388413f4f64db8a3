#include "app/antenna_turn.h"

#include <cmath>
#include <string>

#include "model/locator.h"
#include "screen/bottom_line.h"

namespace teskalo {

namespace {

constexpr int kMessageLastColumn = 60;

void Tell(Context& ctx, const std::string& text) {
    BottomLineMessage(ctx, "  " + text, kMessageLastColumn);
}

// An empty field would pass IsBadLocator as the (empty) accepted mark.
bool TurnableLocator(const std::string& loc) {
    return !loc.empty() && !IsBadLocator(loc, "");
}

}  // namespace

void TurnAntenna(Context& ctx) {
    std::unique_ptr<RotatorPort>& rotator = ctx.Links.Rotator;
    if (!rotator) {
        // A refused setting or a module that could not be loaded says why.
        const std::string& refused = ctx.Links.RotatorSetting.Error;
        Tell(ctx, refused.empty() ? "No rotator: TESKALO_ROTATOR is not set" : refused);
        return;
    }
    const std::string loc = ctx.Log.Current().Loc.Str();
    if (!TurnableLocator(loc)) {
        Tell(ctx, "ROTATOR: no valid locator to turn to");
        return;
    }
    const double azimuth = QrbAndAzimuth(ctx.OwnPosition, LocatorToPosition(loc)).AzimuthDeg;
    // The header shows the turn as soon as the link reports it.
    switch (rotator->TurnTo(azimuth)) {
        case RotatorLink::Turn::Asked:
            break;
        case RotatorLink::Turn::NotConnected:
            Tell(ctx, "ROTATOR not connected");
            break;
        case RotatorLink::Turn::OutOfRange:
            Tell(ctx, "ROTATOR: " + std::to_string(static_cast<int>(std::lround(azimuth)) % 360) +
                          "\xF8 out of range");
            break;
    }
}

void StopAntenna(Context& ctx) {
    std::unique_ptr<RotatorPort>& rotator = ctx.Links.Rotator;
    if (rotator && rotator->Snapshot().Connected) rotator->Stop();
}

}  // namespace teskalo
