#include "keyer/cq_loop.h"

#include <cmath>
#include <optional>

#include "commands/command_number.h"
#include "core/log_window.h"
#include "keyer/cw_controls.h"

namespace teskalo {
namespace {

constexpr int32_t kTicksPerSecond = 18;
constexpr int32_t kDefaultDelay = 60;  // about three seconds

// At most two characters, an optional sign and digits and nothing else.
int32_t DelayTicks(const std::string& argument) {
    const std::optional<long> seconds = CommandNumber(argument.substr(0, 2));
    const long ticks = seconds ? *seconds * kTicksPerSecond : 0;
    return ticks > 0 ? static_cast<int32_t>(ticks) : kDefaultDelay;
}

void ShowLoopState(Context& ctx, bool on, int32_t delay) {
    SelectHeaderArea(ctx);
    ctx.Con.GotoXY(46, 8);
    if (on) {
        const long seconds = std::lround(static_cast<double>(delay) / kTicksPerSecond);
        ctx.Con.Write("ON " + std::to_string(seconds) + " sec.");
    } else {
        // One blank more than "OFF      ": no "." of a two-digit pause stays behind.
        ctx.Con.Write("OFF       ");
    }
    ctx.Con.Window(2, 10, 60, 17);
    ctx.Con.TextBackground(2);
}

}  // namespace

// Either way the timer is set five ticks short of the delay: switched on, the
// first CQ call goes out on the sixth clock tick.
void ToggleCqLoop(Context& ctx, const std::string& seconds) {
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
    ShowLoopState(ctx, on, delay);
}

}  // namespace teskalo
