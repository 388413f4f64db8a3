#pragma once
// The figures of the statistics panel: the totals the reports share and the
// texts of the active time and the contact rate.

#include <cstdint>
#include <string>

#include "model/context.h"

namespace teskalo {

int32_t TotalPoints(const Context& ctx);
uint16_t TotalContacts(const Context& ctx);
int32_t TotalBonus(const Context& ctx);

struct StatisticsFigures {
    std::string ActiveTime;  // " 2 HOUR  5 MIN"
    std::string Rate;  // contacts per hour in five places ("  7.7"), the count in the first hour
};
// Reads the active worked time under the tick guard.
StatisticsFigures StatisticsNow(Context& ctx);

}  // namespace teskalo
