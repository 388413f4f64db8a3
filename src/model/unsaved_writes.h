#pragma once
// What a failed write left in memory only. The files stay as they were (every
// write is all or nothing), so writing the same again is the retry.

#include <set>

namespace teskalo {

struct UnsavedWrites {
    // Numbers of the current band log's contacts not yet on disk. The log keeps
    // to its band file while any are left, so they are never dropped by a load.
    std::set<int> Contacts;
    bool Extras = false;      // the per-contact file is rewritten whole
    bool Parameters = false;  // the parameter file of a new log
    // The network outbox keeps contacts back that are in the band log but not
    // yet in its file; they go to the other positions once it is written.
    bool Outbox = false;
    bool Any() const { return !Contacts.empty() || Extras || Parameters || Outbox; }
};

}  // namespace teskalo
