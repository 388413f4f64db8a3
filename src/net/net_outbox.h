#pragma once
// Contacts of this position that the server has not confirmed yet, in a file
// beside the log (LOGNAME.OUT), one "KEY VALUE" line each, in the order they
// were stored. The main loop appends a line (and fsyncs it) as it stores the
// contact; the link thread sends from the front and drops what the server
// confirmed by rewriting the file whole. So a contact stored while the link is
// down, or just before a crash, goes out when the link is back.
//
// A write that fails (a full disk) loses nothing: an entry that could not be
// appended stays in memory, unsent, and lines the server confirmed may stay in
// the file; the next write of the file that works rewrites it whole from
// memory, in the order stored. Confirmed lines left in the file only send a
// contact once more after a restart, with the same content.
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
    // Main loop: the line is on disk when this returns. When the write fails
    // the entry is kept (not sent) for the next write that works, and the
    // RuntimeError is thrown.
    void Append(const NetEntry& entry);
    // Writes what failed writes left behind; nothing when the file is up to
    // date. Throws RuntimeError.
    void Flush();
    // True while a failed write is still to be made good.
    bool FlushDue() const;
    // Link thread: the oldest `max` entries that are on disk, still queued.
    std::vector<NetEntry> Front(size_t max) const;
    // Link thread: drops the oldest `count` entries and rewrites the file
    // with the rest. Throws RuntimeError; the entries are dropped all the
    // same, and Flush() writes the file again.
    void RemoveFront(size_t count);
    // Every entry not yet confirmed, on disk or not.
    size_t Size() const { return size_.load(); }
    // The entries the link may send.
    size_t Sendable() const { return sendable_.load(); }
    const std::string& FileName() const { return fileName_; }

  private:
    std::string Text() const;
    // Under mu_: the file rewritten whole from memory.
    void Rewrite();
    void Counted();

    Files disk_;
    std::string fileName_;
    mutable std::mutex mu_;
    std::deque<NetEntry> entries_;    // on disk, in order
    std::deque<NetEntry> unwritten_;  // after entries_, not yet on disk
    bool stale_ = false;              // the file still holds confirmed lines
    std::atomic<size_t> size_{0}, sendable_{0};
};

}  // namespace teskalo
