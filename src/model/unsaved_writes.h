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
    bool Any() const { return !Contacts.empty() || Extras || Parameters; }
};

}  // namespace teskalo
