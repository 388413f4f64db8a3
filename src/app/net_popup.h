#pragma once
// The NET command: the station's totals (contacts, points and squares per band
// and position), the state of the link and the last talk lines and messages.

#include <string>
#include <vector>

#include "model/context.h"

namespace teskalo {

// The popup's lines for the link in `state`: this position's own totals come
// from its band log files, the others' from their contacts as last heard.
std::vector<std::string> NetPopupLines(const Context& ctx, const NetState& state);
// Shows them in a popup; Up and Down scroll, Esc or Enter closes it. Without
// a network the bottom line says so instead.
void NetPopup(Context& ctx);

}  // namespace teskalo
