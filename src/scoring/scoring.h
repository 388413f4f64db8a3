#pragma once
// Points, the new-square bonus, the duplicate check and the per-band totals.

#include <string>

#include "core/context.h"

namespace teskalo {

std::string NormaliseCall(const std::string& call);
// True when an earlier contact is a dupe; fills the check window. `alert` false
// for Alt-P (no DupeNotice).
bool CheckDuplicate(Context& ctx, const std::string& call, const std::string& bandLabel,
                    bool alert = true);
bool AddNewSquare(Context& ctx, const std::string& square);
// Returns false when the locator is refused (the caller empties the field).
bool ScoreContact(Context& ctx, QsoRecord& contact);
void CreditNewContact(Context& ctx, QsoRecord& contact);
void RecountTotals(Context& ctx, int index);

}  // namespace teskalo
