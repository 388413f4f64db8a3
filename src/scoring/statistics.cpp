#include "scoring/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/band_table.h"
#include "platform/text/pad_number.h"

namespace teskalo {

namespace {

constexpr uint32_t kTicksPerHour = 65535;
// Ticks per minute as the panel has always counted them (not 65535 / 60), so
// the minutes stay within 0..59.
constexpr uint32_t kTicksPerMinute = 1094;

// A value with one decimal in `width` places, halves rounded away from zero.
std::string FixedOneDecimal(double value, int width) {
    // Working in whole tenths carries the rounding into the integer part: 9.96 gives 100 tenths
    // and so "10.0".
    const long tenths = std::lround(value * 10.0);
    const long whole = std::labs(tenths) / 10;
    // The sign is written separately, since -0.5 has a whole part of 0 and would lose it.
    std::string text = std::string(tenths < 0 ? "-" : "").append(std::to_string(whole)) + "." +
                       std::to_string(std::labs(tenths) % 10);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Within the first hour the rate is simply the contacts so far.
std::string RateText(const Context& ctx, uint32_t activeTicks) {
    if (activeTicks > kTicksPerHour) {
        // 131070 ticks are two hours, so 90 contacts show as 45.0.
        const double hours = static_cast<double>(activeTicks) / kTicksPerHour;
        return FixedOneDecimal(TotalContacts(ctx) / hours, 5);
    }
    return PadNumber(TotalContacts(ctx), 5);
}

std::string ActiveTimeText(uint32_t activeTicks) {
    const uint32_t hours = activeTicks / kTicksPerHour;
    // The remainder is at most 65534, and 65534 / 1094 is 59. 100000 ticks leave 34465 after one
    // hour, which gives 31 minutes.
    const uint32_t minutes = (activeTicks % kTicksPerHour) / kTicksPerMinute;
    return PadNumber(hours, 2) + " HOUR " + PadNumber(minutes, 2) + " MIN";
}

}  // namespace

int32_t TotalPoints(const Context& ctx) {
    int32_t sum = 0;
    for (int mode = 1; mode <= kModeCount; ++mode)
        sum += ctx.Score.ModeTotals.at(static_cast<size_t>(mode)).Points;
    return sum;
}

uint16_t TotalContacts(const Context& ctx) {
    uint16_t sum = 0;
    for (int mode = 1; mode <= kModeCount; ++mode)
        sum = static_cast<uint16_t>(sum + ctx.Score.ModeTotals.at(static_cast<size_t>(mode)).Count);
    return sum;
}

// The entry row is included: the panel is redrawn right after a new contact
// is credited and before the log moves past it, and an unfinished entry row
// carries no bonus.
int32_t TotalBonus(const Context& ctx) {
    const Logbook& log = ctx.Log;
    // Slots are summed from 1, and the limit keeps NextQso from reaching past the last one; with
    // no slots it is -1 and the loop does not run.
    const int last = std::min<int>(log.NextQso, static_cast<int>(log.Slots.size()) - 1);
    int32_t sum = 0;
    for (int n = 1; n <= last; ++n) sum += log.Slot(n).Bonus;
    return sum;
}

StatisticsFigures StatisticsNow(Context& ctx) {
    uint32_t activeTicks = 0;
    {
        TickGuard guard(ctx.TickMutex);
        activeTicks = ctx.Keyer.ActiveWorkedTime;
    }
    return {ActiveTimeText(activeTicks), RateText(ctx, activeTicks)};
}

}  // namespace teskalo
