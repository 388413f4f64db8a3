#pragma once
#include <string>

#include "model/context.h"

namespace teskalo {
// True when an earlier contact is a dupe; lists the earlier contacts found in
// the check window and marks a dupe in the log row. `alert` false for Alt-P
// (no DupeNotice).
bool CheckDuplicate(Context& ctx, const std::string& call, const std::string& bandLabel,
                    bool alert = true);
// DupeFlag found again, silently, for the contact now current, so that a flag
// found for another contact never scores this one or picks its Insert text.
void RefreshDupeFlag(Context& ctx);
}  // namespace teskalo
