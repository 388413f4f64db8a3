#include "app/stop_threads.h"

#include "app/net_station.h"
#include "keyer/key_port.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"

namespace teskalo {
namespace {

// A port that fails now must not keep the links from being stopped. The
// abort ends a voice message too: its sound stops and PTT comes down with the
// key line (the port's release clears RTS and DTR both).
void ReleaseKeyLine(Context& ctx) {
    try {
        AbortSending(ctx);
        ReleasePortAtQuit(ctx);
    } catch (...) {
    }
}

}  // namespace

void StopThreads(Context& ctx, const std::function<void(StopStep)>& stepDone) {
    auto done = [&](StopStep step) {
        if (stepDone) stepDone(step);
    };
    RemoveTicks(ctx);
    done(StopStep::Ticks);
    ReleaseKeyLine(ctx);
    done(StopStep::KeyLine);
    if (ctx.Links.Rig) ctx.Links.Rig->Shutdown();
    done(StopStep::Rig);
    if (ctx.Links.Rotator) ctx.Links.Rotator->Shutdown();
    done(StopStep::Rotator);
    CloseNetLink(ctx);
    done(StopStep::Net);
}

}  // namespace teskalo
