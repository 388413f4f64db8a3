#include "keyer/expand_macro.h"

#include <algorithm>

namespace teskalo {
namespace {

// The text of macro `digit`. The call, report and locator macros come with the
// stored messages; until then every macro expands to nothing.
std::string_view MacroText(Context&, char) {
    return {};
}

}  // namespace

void ReplaceQueueFront(KeyerState& k, size_t count, std::string_view text) {
    auto& q = k.CwSendQueue;
    size_t size = q.Size();
    count = std::min(count, size);
    size_t rest = size - count;
    size_t keepText = std::min(text.size(), kQueueCapacity);
    size_t keepRest = std::min(rest, kQueueCapacity - keepText);
    // Move the rest into place first, then put the text in front of it.
    char* chars = q.Chars.data();
    if (keepText > count)
        std::copy_backward(chars + count, chars + count + keepRest, chars + keepText + keepRest);
    else if (keepText < count)
        std::copy(chars + count, chars + count + keepRest, chars + keepText);
    std::copy_n(text.begin(), keepText, chars);
    q.Length = static_cast<uint8_t>(keepText + keepRest);
}

void ExpandMacro(Context& ctx) {
    auto& q = ctx.Keyer.CwSendQueue;
    if (q.Empty()) return;
    size_t count = q.Size() >= 2 ? 2 : 1;
    char digit = count == 2 ? q.Chars[1] : '\0';
    ReplaceQueueFront(ctx.Keyer, count, MacroText(ctx, digit));
}

}  // namespace teskalo
