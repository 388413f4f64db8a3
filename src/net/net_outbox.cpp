#include "net/net_outbox.h"

#include "net/net_wire.h"

namespace teskalo {

std::vector<std::string> NetOutbox::Load() {
    std::vector<std::string> messages;
    std::lock_guard lock(mu_);
    entries_.clear();
    if (disk_.Exists(fileName_)) {
        int lineNo = 0;
        for (const std::string& line : disk_.ReadLines(fileName_)) {
            ++lineNo;
            NetEntry e;
            NetValue value;
            if (ParseEntryLine(line, e.Key, e.Value) && ParseNetKey(e.Key) &&
                ParseNetValue(e.Value, value).empty()) {
                entries_.push_back(std::move(e));
            } else {
                messages.push_back("NET: " + Files::DiskName(fileName_) + " line " +
                                   std::to_string(lineNo) + " damaged: not sent");
            }
        }
    }
    size_ = entries_.size();
    return messages;
}

void NetOutbox::Append(const NetEntry& entry) {
    std::lock_guard lock(mu_);
    disk_.Append(fileName_, FormatEntryLine(entry.Key, entry.Value) + "\r\n");
    entries_.push_back(entry);
    size_ = entries_.size();
}

std::vector<NetEntry> NetOutbox::Front(size_t max) const {
    std::lock_guard lock(mu_);
    size_t n = std::min(max, entries_.size());
    return {entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(n)};
}

void NetOutbox::RemoveFront(size_t count) {
    std::lock_guard lock(mu_);
    count = std::min(count, entries_.size());
    if (count == 0) return;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count));
    disk_.WriteWhole(fileName_, Text());
    size_ = entries_.size();  // only now: a count of 0 means the file is empty too
}

std::string NetOutbox::Text() const {
    std::string text;
    for (const auto& e : entries_) text += FormatEntryLine(e.Key, e.Value) + "\r\n";
    return text;
}

}  // namespace teskalo
