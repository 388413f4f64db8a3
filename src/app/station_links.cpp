#include "app/station_links.h"

#include <utility>

#include "app/main_header.h"
#include "screen/bottom_line.h"

namespace teskalo {

namespace {

// The link messages are longer than the port messages: up to the key hints.
constexpr int kLinkMessageLastColumn = 60;

// A message stays this long before the next one takes the bottom line, so that
// two links failing at once (a rig and a rotator on one dead host) are both read.
constexpr int64_t kMessageHoldNanos = 3'000'000'000;

void ShowLinkMessage(Context& ctx, const std::string& text) {
    BottomLineMessage(ctx, "  " + text, kLinkMessageLastColumn);
}

bool MessageMayShow(Context& ctx) {
    const StationLinks& l = ctx.Links;
    if (l.Messages.empty()) return false;
    if (!l.MessageShown) return true;
    return l.MessageClock->NowNanos() - l.MessageShownNanos >= kMessageHoldNanos;
}

void ShowNextMessage(Context& ctx) {
    StationLinks& l = ctx.Links;
    if (!MessageMayShow(ctx)) return;
    ShowLinkMessage(ctx, l.Messages.front());
    l.Messages.erase(l.Messages.begin());
    l.MessageShown = true;
    l.MessageShownNanos = l.MessageClock->NowNanos();
}

template <typename Link>
void TakeMessage(std::unique_ptr<Link>& link, std::vector<std::string>& messages) {
    if (!link) return;
    if (std::optional<std::string> m = link->TakeMessage()) messages.push_back(std::move(*m));
}

// The hamlib module, opened only when a link asks for it. Without it each
// setting that asked is refused with the reason, and no link starts.
bool HamlibLoaded(StationLinks& l) {
    if (l.Hamlib) return true;
    HamlibLoad load = l.LoadHamlib();
    if (load.Links) {
        l.Hamlib = std::move(load.Links);
        return true;
    }
    for (auto [setting, name] : {std::pair{&l.RigSetting, "RIG"}, {&l.RotatorSetting, "ROTATOR"}}) {
        if (!setting->Target) continue;
        setting->Target.reset();
        setting->Error = std::string(name) + ": cannot load hamlib: " + load.Error;
    }
    return false;
}

}  // namespace

void StartStationLinks(Context& ctx) {
    StationLinks& l = ctx.Links;
    if (!l.RigSetting.Target && !l.RotatorSetting.Target) return;
    if (!HamlibLoaded(l)) return;
    if (l.RigSetting.Target && !l.Rig) {
        l.Rig = l.Hamlib->MakeRig(*l.RigSetting.Target, l.Timing);
        l.Rig->SetNews(ctx.OutsideNews);
        if (ctx.Keyer.Voice.Line == PttLine::Cat) {
            l.Rig->UsePtt();
            TickGuard guard(ctx.TickMutex);
            ctx.CatPtt = &l.Rig->CatPtt();
        }
        l.Rig->Start();
    }
    if (l.RotatorSetting.Target && !l.Rotator) {
        l.Rotator = l.Hamlib->MakeRotator(*l.RotatorSetting.Target, l.Timing);
        l.Rotator->SetNews(ctx.OutsideNews);
        l.Rotator->Start();
    }
}

void ShowStationLinkSettingErrors(Context& ctx) {
    // Refused settings start no link that could show them later: one line holds
    // them all, the network's module that could not be loaded included.
    std::string errors;
    for (const HamlibSetting* s : {&ctx.Links.RigSetting, &ctx.Links.RotatorSetting})
        if (!s->Error.empty()) errors += (errors.empty() ? "" : " / ") + s->Error;
    if (!ctx.Net.LoadError.empty()) errors += (errors.empty() ? "" : " / ") + ctx.Net.LoadError;
    if (!errors.empty()) ShowLinkMessage(ctx, errors);
}

bool StationLinksSet(const Context& ctx) {
    return ctx.Links.Rig || ctx.Links.Rotator;
}

bool StationLinksHaveNews(Context& ctx) {
    StationLinks& l = ctx.Links;
    TakeMessage(l.Rig, l.Messages);
    TakeMessage(l.Rotator, l.Messages);
    return MessageMayShow(ctx) || (l.Rig && l.Rig->Snapshot().Sequence != l.RigSeen) ||
           (l.Rotator && l.Rotator->Snapshot().Sequence != l.RotatorSeen);
}

RigFollow ServeStationLinks(Context& ctx) {
    StationLinks& l = ctx.Links;
    TakeMessage(l.Rig, l.Messages);
    TakeMessage(l.Rotator, l.Messages);
    RigFollow follow = RigFollow::None;
    if (l.Rig) {
        const RigSnapshot reading = l.Rig->Snapshot();
        l.RigSeen = reading.Sequence;
        follow = FollowRig(ctx, reading);
        DrawRigStatus(ctx, reading);
    }
    if (l.Rotator) {
        const RotatorSnapshot heading = l.Rotator->Snapshot();
        l.RotatorSeen = heading.Sequence;
        DrawRotatorStatus(ctx, heading);
    }
    // After a band change the row's checks clear the check window, bottom line
    // included: the messages wait for the next pass.
    if (follow == RigFollow::Band) return follow;
    ShowNextMessage(ctx);
    return follow;
}

}  // namespace teskalo
