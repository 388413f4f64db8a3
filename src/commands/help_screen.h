#pragma once
#include "core/context.h"

namespace teskalo {
// The full-screen help, shown until Esc.
void HelpScreen(Context& ctx);
}  // namespace teskalo
