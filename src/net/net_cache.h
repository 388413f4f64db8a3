#pragma once
// The other positions' contacts as last seen, in a file beside the log
// (LOGNAME.NET), so that the checks know them after a restart without the
// network. First line "teskalo-net v=1 id=<16 hex>": this station's own id,
// kept across runs; then one "KEY VALUE" line per contact, as the server gave
// them. The file is always rewritten whole.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/net_wire.h"
#include "platform/files/files.h"

namespace teskalo {

struct NetCacheContents {
    std::optional<uint64_t> Id;                  // none: no file, or its first line is damaged
    std::map<std::string, NetContact> Contacts;  // by key; never this position's
    std::map<std::string, std::string> Values;   // the same, as stored
    std::vector<std::string> Messages;           // one per line skipped
};

// Reads the cache; contacts of `ownPosition` are left out. Throws RuntimeError.
NetCacheContents LoadNetCache(const Files& disk, const std::string& fileName,
                              const std::string& ownPosition);
// Rewrites it. Throws RuntimeError.
void SaveNetCache(const Files& disk, const std::string& fileName, uint64_t id,
                  const std::map<std::string, std::string>& values);

}  // namespace teskalo
