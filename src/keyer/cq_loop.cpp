#include "keyer/cq_loop.h"

#include <cmath>
#include <optional>

#include "model/command_number.h"
#include "platform/ticks/tick_rate.h"

namespace teskalo {
namespace {

constexpr int32_t kDefaultDelay = 60;  // about three seconds

// At most two characters, an optional sign and digits and nothing else.
int32_t DelayTicks(const std::string& argument) {
    const std::optional<long> seconds = CommandNumber(argument.substr(0, 2));
    const long ticks = seconds ? *seconds * kWholeTicksPerSecond : 0;
    return ticks > 0 ? static_cast<int32_t>(ticks) : kDefaultDelay;
}

}  // namespace

// Either way the timer is set five ticks short of the delay: switched on, the
// first CQ call goes out on the sixth clock tick.
CqLoopState ToggleCqLoop(Context& ctx, const std::string& seconds) {
    const int32_t delay = DelayTicks(seconds);
    bool on = false;
    {
        TickGuard guard(ctx.TickMutex);
        KeyerState& k = ctx.Keyer;
        k.CqLoopEnabled = !k.CqLoopEnabled;
        on = k.CqLoopEnabled;
        k.CqDelay = delay;
        k.CqTimer = delay - 5;
        if (on) k.CqLoopPaused = false;
    }
    return {on, std::lround(static_cast<double>(delay) / kWholeTicksPerSecond)};
}

}  // namespace teskalo
