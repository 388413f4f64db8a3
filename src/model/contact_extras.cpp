/*
 * Looks up and stores per-contact extras in one ordered map, where a contact with nothing to keep
 * has no entry; the readers turn a missing entry into an empty text or 0.
 */
#include "model/contact_extras.h"

#include <algorithm>

namespace teskalo {

bool IsRcvdNumberText(std::string_view text) {
    // all_of is true for no characters, so empty text passes.
    return text.size() <= kRcvdNumberDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const ContactExtra* ContactExtras::Find(ContactKey key) const {
    auto it = ByContact.find(key);
    return it == ByContact.end() ? nullptr : &it->second;
}

std::string ContactExtras::RcvdNumber(ContactKey key) const {
    const ContactExtra* extra = Find(key);
    return extra ? extra->RcvdNumber : std::string();
}

int64_t ContactExtras::FrequencyHz(ContactKey key) const {
    const ContactExtra* extra = Find(key);
    return extra ? extra->FrequencyHz : 0;
}

void ContactExtras::Set(ContactKey key, ContactExtra extra) {
    if (extra.Empty())
        ByContact.erase(key);
    else
        ByContact[key] = std::move(extra);
}

}  // namespace teskalo
