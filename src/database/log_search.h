#pragma once
#include "core/context.h"

namespace teskalo {
// The Alt-S search of the log.
void SearchLog(Context& ctx);
}  // namespace teskalo
