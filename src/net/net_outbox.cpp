/*
 * Keeps a queue of entries in memory in step with one file, under a single mutex. A new entry
 * waits in unwritten_ and moves to entries_ once a disk write has returned; entries_ alone feeds
 * Front and Sendable. After a failed write, Rewrite writes the whole file from memory at the next
 * chance. Load throws away what is queued and takes the file's content, so it belongs before the
 * first Append.
 */
#include "net/net_outbox.h"

#include "net/net_wire.h"

namespace teskalo {

std::vector<std::string> NetOutbox::Load() {
    std::vector<std::string> messages;
    std::lock_guard lock(mu_);
    entries_.clear();
    unwritten_.clear();
    stale_ = false;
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
    Counted();
    return messages;
}

void NetOutbox::Append(const NetEntry& entry) {
    std::lock_guard lock(mu_);
    // Queued before the disk is touched, so a throw below leaves the entry in unwritten_ and
    // FlushDue() true.
    unwritten_.push_back(entry);
    Counted();
    // Only a file that is up to date may simply grow: after a failed write the
    // whole file is written, so the entries stay in the order stored.
    if (unwritten_.size() == 1 && !stale_) {
        disk_.Append(fileName_, FormatEntryLine(entry.Key, entry.Value) + "\r\n");
        entries_.push_back(std::move(unwritten_.front()));
        unwritten_.clear();
        Counted();
    } else {
        Rewrite();
    }
}

void NetOutbox::Flush() {
    std::lock_guard lock(mu_);
    if (stale_ || !unwritten_.empty()) Rewrite();
}

bool NetOutbox::FlushDue() const {
    std::lock_guard lock(mu_);
    return stale_ || !unwritten_.empty();
}

std::vector<NetEntry> NetOutbox::Front(size_t max) const {
    std::lock_guard lock(mu_);
    size_t n = std::min(max, entries_.size());
    // A copy, so the caller needs no lock while it uses the entries; Append adds at the back, so
    // they are still the front when RemoveFront drops them.
    return {entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(n)};
}

void NetOutbox::RemoveFront(size_t count) {
    std::lock_guard lock(mu_);
    count = std::min(count, entries_.size());
    if (count == 0) return;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count));
    // Set before the write: if Rewrite throws, the flag stays up and the next Append writes the
    // whole file instead of adding to the old one.
    stale_ = true;
    try {
        Rewrite();
    } catch (...) {
        Counted();
        throw;
    }
    Counted();  // only now: a count of 0 means the file is empty too
}

void NetOutbox::Rewrite() {
    // First, because it may throw; the queues and stale_ change only once the file holds both
    // queues.
    disk_.WriteWhole(fileName_, Text());
    for (NetEntry& e : unwritten_) entries_.push_back(std::move(e));
    unwritten_.clear();
    stale_ = false;
    Counted();
}

void NetOutbox::Counted() {
    sendable_ = entries_.size();
    size_ = entries_.size() + unwritten_.size();
}

std::string NetOutbox::Text() const {
    std::string text;
    for (const auto* queue : {&entries_, &unwritten_})
        for (const auto& e : *queue) text += FormatEntryLine(e.Key, e.Value) + "\r\n";
    return text;
}

}  // namespace teskalo
