#pragma once
#include "core/context.h"

namespace teskalo {
// Starts the tick thread after every file is read and the screen is built.
void InstallTicks(Context& ctx);
// Stops and joins the tick thread; safe to call when none runs.
void RemoveTicks(Context& ctx);
}  // namespace teskalo
