#pragma once
#include <array>
#include <string_view>

#include "model/context.h"

namespace teskalo {

inline constexpr int kHelpLines = 75;
inline constexpr int kHelpPageLines = 23;

// The help lines, [0] being line 1. A line that begins with a space is a
// heading or remark (light cyan), the others are entries (yellow).
extern const std::array<std::string_view, kHelpLines> HelpText;

// The full-screen help over the whole screen: Up and Down scroll it by one
// line (the last page ends with the last line), Esc closes it and restores
// the screen beneath. The caller selects its own background again.
void HelpScreen(Context& ctx);

}  // namespace teskalo
