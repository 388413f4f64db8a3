// Any bytes from another position: the text up to the first line feed as a
// bucket key, the rest as a contact's value and as a talk line, the whole as
// an outbox line. Nothing may crash; whatever is accepted must come back the
// same when formatted and parsed again, and what is shown of it is printable.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/net_wire.h"

namespace {

using namespace teskalo;

bool SameValue(const NetValue& a, const NetValue& b) {
    return a.Id == b.Id && a.StoredAt == b.StoredAt && a.Record == b.Record &&
           a.Extras.Rcvd == b.Extras.Rcvd && a.Extras.FreqHz == b.Extras.FreqHz;
}

void CheckShown(std::string_view text, size_t max) {
    const std::string shown = EscapeForDisplay(text, max);
    if (shown.size() > (max > 3 ? max : 3)) __builtin_trap();
    for (char c : shown)
        if (c < ' ' || c > '~') __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const size_t split = raw.find('\n');
    const std::string_view key = raw.substr(0, split);
    const std::string_view value =
        split == std::string_view::npos ? std::string_view() : raw.substr(split + 1);

    if (auto k = ParseNetKey(key)) {
        // Plain decimal, no leading zero: an accepted key has one spelling.
        if (FormatNetKey(*k) != key) __builtin_trap();
    }

    NetContact contact;
    if (DecodeNetContact(key, value, contact).empty()) {
        NetValue again;
        if (!ParseNetValue(FormatNetValue(contact.Value), again).empty()) __builtin_trap();
        if (!SameValue(again, contact.Value)) __builtin_trap();
        if (!IsPositionName(contact.Key.Position)) __builtin_trap();
        if (contact.Value.Extras.Rcvd.size() > kRcvdMax) __builtin_trap();
    }

    NetTalk talk;
    if (ParseNetTalk(value, talk).empty()) {
        if (talk.Text.size() > kTalkTextMax) __builtin_trap();
        for (char c : talk.Text)
            if (static_cast<uint8_t>(c) < ' ' || c == 127) __builtin_trap();
        NetTalk again;
        if (!ParseNetTalk(FormatNetTalk(talk), again).empty()) __builtin_trap();
        if (again.From != talk.From || again.Id != talk.Id || again.Text != talk.Text)
            __builtin_trap();
    }

    std::string entryKey, entryValue;
    if (ParseEntryLine(raw, entryKey, entryValue)) {
        if (FormatEntryLine(entryKey, entryValue) != raw) __builtin_trap();
    }

    CheckShown(raw, size == 0 ? 0 : data[0] % 80);
    return 0;
}
