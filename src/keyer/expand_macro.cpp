#include "keyer/expand_macro.h"

#include <algorithm>

#include "keyer/cw_abbreviate.h"

namespace teskalo {
namespace {

// The text of macro `digit`, taken from the current contact at the moment the
// macro reaches the front of the queue. The field editors store the call and
// the report whole under the tick guard, which the tick holds here.
PString<10> MacroText(const TickView& tick, char digit) {
    const Logbook& log = tick.Log;
    if (log.CurrentQso >= log.Slots.size()) return {};
    const QsoRecord& qso = log.Slot(log.CurrentQso);
    switch (digit) {
        case '1':
            return qso.Call;
        case '2':
            return CwAbbreviate(qso.RstSent.View(), tick.AbbrevOn).View();
        case '3':
            return CwAbbreviate(SerialNumberText(log).View(), tick.AbbrevOn).View();
        default:
            return {};  // "%" and any other character: both swallowed
    }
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

void ExpandMacro(const TickView& tick) {
    auto& q = tick.Keyer.CwSendQueue;
    if (q.Empty()) return;
    size_t count = q.Size() >= 2 ? 2 : 1;
    char digit = count == 2 ? q.Chars[1] : '\0';
    const PString<10> text = MacroText(tick, digit);
    ReplaceQueueFront(tick.Keyer, count, text.View());
}

}  // namespace teskalo
