#pragma once
// What a contact carries beyond its 56-byte record, which stays as other
// programs read it: the serial number received and the rig's frequency.
// Kept per band log file and contact number (the record's position in it).

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace teskalo {

inline constexpr size_t kRcvdNumberDigits = 4;

// The band log file a band's contacts go to: 1, 2, 3 for 50, 144 and 432 MHz,
// 4 for the file the seven microwave bands share.
inline constexpr int kMicrowaveLogGroup = 4;
inline int BandLogGroup(int band) {
    return band >= kMicrowaveLogGroup ? kMicrowaveLogGroup : band;
}

// True for what the received-number field may hold: up to four digits, or nothing.
bool IsRcvdNumberText(std::string_view text);

struct ContactExtra {
    std::string RcvdNumber;  // as typed, up to four digits; empty when none was logged
    // Fields this version does not know (a later one's), kept in the order read
    // so that a rewrite does not lose them.
    std::vector<std::pair<std::string, std::string>> OtherFields;
    int64_t FrequencyHz = 0;  // the rig's, inside the contact's band; 0 when unknown

    bool Empty() const { return RcvdNumber.empty() && FrequencyHz == 0 && OtherFields.empty(); }
    bool operator==(const ContactExtra&) const = default;
};

struct ContactKey {
    int Group = 0;   // BandLogGroup of the contact's band
    int Number = 0;  // the record's position in its band log file, from 1
    auto operator<=>(const ContactKey&) const = default;
};

// The extras of every contact of the log that has any, all band files together.
struct ContactExtras {
    std::map<ContactKey, ContactExtra> ByContact;

    // The contact's extras, or nothing when it has none.
    const ContactExtra* Find(ContactKey key) const;
    // The received number, empty when none was logged.
    std::string RcvdNumber(ContactKey key) const;
    // The rig's frequency, 0 when none was logged.
    int64_t FrequencyHz(ContactKey key) const;
    // Sets the contact's extras; empty extras remove its entry.
    void Set(ContactKey key, ContactExtra extra);
    bool operator==(const ContactExtras&) const = default;
};

}  // namespace teskalo
