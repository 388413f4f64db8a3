#pragma once
// Contacts of this position that the server has not confirmed yet, in a file
// beside the log (LOGNAME.OUT), one "KEY VALUE" line each, in the order they
// were stored. The main loop appends a line (and fsyncs it) as it stores the
// contact; the link thread sends from the front and drops what the server
// confirmed by rewriting the file whole. So a contact stored while the link is
// down, or just before a crash, goes out when the link is back.
//
// One mutex guards the lines and the file. Nothing under it waits on the
// network: the longest anyone holds it is one rewrite of this small file.

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "net/net_wire.h"
#include "platform/files/files.h"

namespace teskalo {

class NetOutbox {
  public:
    NetOutbox(const Files& disk, std::string fileName)
        : disk_(disk), fileName_(std::move(fileName)) {}

    // What an earlier run left (before the link thread starts). Returns a
    // message for each line that is not an entry (a line cut by a crash).
    std::vector<std::string> Load();
    // Main loop: the line is on disk when this returns. Throws RuntimeError.
    void Append(const NetEntry& entry);
    // Link thread: the oldest `max` entries, still queued.
    std::vector<NetEntry> Front(size_t max) const;
    // Link thread: drops the oldest `count` entries and rewrites the file
    // with the rest. Throws RuntimeError.
    void RemoveFront(size_t count);
    size_t Size() const { return size_.load(); }

  private:
    std::string Text() const;

    Files disk_;
    std::string fileName_;
    mutable std::mutex mu_;
    std::deque<NetEntry> entries_;
    std::atomic<size_t> size_{0};
};

}  // namespace teskalo
