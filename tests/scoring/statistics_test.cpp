#include "scoring/statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace teskalo {
namespace {

using test::Harness;

// The guard lives only as long as this call, so the mutex is free again before the test draws.
void SetActiveTicks(Harness& h, uint32_t ticks) {
    TickGuard g(h.Ctx.TickMutex);
    h.Ctx.Keyer.ActiveWorkedTime = ticks;
}

TEST(StatisticsNow, RateIsContactsUntilAnHourThenPerHour) {
    struct Case {
        uint32_t ticks;
        uint16_t contacts;
        const char* rate;
    } cases[] = {
        {32768, 12, "   12"},                          // half an hour
        {65535, 7, "    7"},                           // exactly an hour is not more than one
        {65536, 7, "  7.0"},   {131070, 50, " 25.0"},  // two hours
        {196605, 10, "  3.3"},                         // three hours
        {98303, 5, "  3.3"},                           // 1.5 hours: 3.33
        {131070, 1, "  0.5"},                          // a half rounds away from zero
        {0, 0, "    0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ticks) + " ticks, " + std::to_string(c.contacts));
        Harness h;
        h.Ctx.Score.ModeTotals[3].Count = c.contacts;
        SetActiveTicks(h, c.ticks);
        EXPECT_EQ(StatisticsNow(h.Ctx).Rate, c.rate);
    }
}

TEST(StatisticsNow, ActiveTimeCountsHoursOf65535TicksAndMinutesOf1094) {
    struct Case {
        uint32_t ticks;
        const char* shown;
    } cases[] = {
        {0, " 0 HOUR  0 MIN"},
        {1093, " 0 HOUR  0 MIN"},
        {1094, " 0 HOUR  1 MIN"},
        {65534, " 0 HOUR 59 MIN"},
        {65535, " 1 HOUR  0 MIN"},
        {65535 * 12 + 1094 * 30, "12 HOUR 30 MIN"},
        {65535u * 123, "123 HOUR  0 MIN"},  // grows to the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        Harness h;
        SetActiveTicks(h, c.ticks);
        EXPECT_EQ(StatisticsNow(h.Ctx).ActiveTime, c.shown);
    }
}

TEST(Totals, SumTheModesAndTheBonusFieldsIncludingTheJustCreditedEntryRow) {
    Harness h;
    h.Ctx.Score.ModeTotals[1] = {2, 1000};
    // Negative points are subtracted: 1000 - 5 = 995.
    h.Ctx.Score.ModeTotals[4] = {3, -5};
    EXPECT_EQ(TotalPoints(h.Ctx), 995);
    EXPECT_EQ(TotalContacts(h.Ctx), 5);
    // The panel is drawn after a new contact is credited and before NextQso moves past it.
    h.Ctx.Log.NextQso = 3;
    h.Ctx.Log.Slot(1).Bonus = 500;
    h.Ctx.Log.Slot(3).Bonus = 300;
    h.Ctx.Log.Slot(4).Bonus = 7;  // beyond the log
    // The sum runs through slot NextQso itself: 500 + 0 + 300. Stopping one slot earlier would
    // give 500, and going one further 807.
    EXPECT_EQ(TotalBonus(h.Ctx), 800);
}

}  // namespace
}  // namespace teskalo
