/*
 * Loads and rewrites the cache file: an id line, then one line per entry. Loading tests each entry
 * line by itself, so damage costs single contacts and not the whole file. Saving builds the
 * complete text first and hands it over in one write.
 */
#include "net/net_cache.h"

namespace teskalo {
namespace {

const std::string kHeaderStart = "teskalo-net v=1 id=";

std::optional<uint64_t> HeaderId(const std::string& line) {
    if (line.compare(0, kHeaderStart.size(), kHeaderStart) != 0) return std::nullopt;
    std::string hex = line.substr(kHeaderStart.size());
    // Exactly 16 lower-case hex digits fill 64 bits, so stoull below can neither throw nor
    // overflow.
    if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return std::stoull(hex, nullptr, 16);
}

}  // namespace

NetCacheContents LoadNetCache(const Files& disk, const std::string& fileName,
                              const std::string& ownPosition) {
    NetCacheContents c;
    if (!disk.Exists(fileName)) return c;
    std::vector<std::string> lines = disk.ReadLines(fileName);
    const std::string shown = Files::DiskName(fileName);
    if (!lines.empty()) c.Id = HeaderId(lines[0]);
    // An empty file comes here too. The entry lines after a damaged first line are still read.
    if (!c.Id) c.Messages.push_back("NET: " + shown + " has no id line: a new id");
    for (size_t i = 1; i < lines.size(); ++i) {
        NetEntry e;
        NetContact contact;
        if (!ParseEntryLine(lines[i], e.Key, e.Value) ||
            !DecodeNetContact(e.Key, e.Value, contact).empty()) {
            c.Messages.push_back("NET: " + shown + " line " + std::to_string(i + 1) +
                                 " damaged: skipped");
            continue;
        }
        if (contact.Key.Position == ownPosition) continue;
        c.Values[e.Key] = e.Value;
        c.Contacts[e.Key] = std::move(contact);
    }
    return c;
}

void SaveNetCache(const Files& disk, const std::string& fileName, uint64_t id,
                  const std::map<std::string, std::string>& values) {
    std::string text = kHeaderStart + HexId(id) + "\r\n";
    for (const auto& [key, value] : values) text += FormatEntryLine(key, value) + "\r\n";
    disk.WriteWhole(fileName, text);
}

}  // namespace teskalo
