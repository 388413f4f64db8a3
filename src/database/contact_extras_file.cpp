/*
 * Converts between the extras in memory and the lines of the log's text file. Reading splits a
 * line into name=value words, checks them and yields either a parsed contact or a damage text.
 * Writing builds every line through ContactExtrasLine, so appended and rewritten lines have the
 * same form. The store functions change the given ContactExtras first and the disk second. A
 * rewrite holds only what those extras hold, so the file has to be read in before one.
 */
#include "database/contact_extras_file.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

#include "model/band_table.h"

namespace teskalo {

namespace {

constexpr char kFileKey[] = "file";
constexpr char kNumberKey[] = "nr";
constexpr char kRcvdKey[] = "rcvd";
constexpr char kFreqKey[] = "freq";  // Hz
constexpr size_t kMaxFrequencyDigits = 12;
constexpr int kMaxContactNumber = 65535;

// The extension of a band log file as it stands on disk: 50, 144, 432, ~MI.
std::string GroupToken(int group) {
    // An extension may be padded with a blank, which would end the word early in a line split at
    // blanks; the disk form has none.
    return Files::DiskName(BandTable(group).FileExt);
}

// Inverse of GroupToken, found by trying each group in turn. The match is exact, so "050" names no
// file.
std::optional<int> GroupOfToken(std::string_view token) {
    for (int group = 1; group <= kMicrowaveLogGroup; ++group)
        if (GroupToken(group) == token) return group;
    return std::nullopt;
}

std::optional<int> ContactNumber(std::string_view text) {
    // Five digits reach 99999 at most, so the sum below cannot overflow; 65536 passes here and
    // fails the range test at the end.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kMaxContactNumber) return std::nullopt;
    return n;
}

// A frequency in whole hertz: digits only, above zero.
std::optional<int64_t> FrequencyHz(std::string_view text) {
    // Twelve digits stay far below the int64_t limit, so the sum needs no overflow check.
    if (text.empty() || text.size() > kMaxFrequencyDigits) return std::nullopt;
    int64_t hz = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        hz = hz * 10 + (c - '0');
    }
    // Zero stands for "no frequency" in ContactExtra and is not written out, so a given freq=0 is
    // refused as damage.
    if (hz == 0) return std::nullopt;
    return hz;
}

// The words are views into the line and are valid only while its text lives. A run of blanks or
// tabs yields no empty word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        size_t end = line.find_first_of(" \t", at);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

struct ParsedLine {
    ContactKey Key;
    ContactExtra Extra;
};

// The contact a line describes, or the reason it is damaged.
struct LineResult {
    std::optional<ParsedLine> Parsed;
    std::string Damage;
};

LineResult Damaged(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

// Fields may come in any order; the first bad one ends the parse, so a damaged line gives one
// reason and no partial contact.
LineResult ParseLine(std::string_view line) {
    ParsedLine parsed;
    std::optional<int> group, number;
    std::set<std::string, std::less<>> seen;
    for (std::string_view word : Words(line)) {
        // The first '=' splits the word: "note=a=b" has the name "note" and the value "a=b".
        // "note=" passes with an empty value, "=5" is damage.
        const size_t eq = word.find('=');
        if (eq == std::string_view::npos || eq == 0)
            return Damaged(std::string("\"").append(word) + "\" is not name=value");
        const std::string key(word.substr(0, eq));
        const std::string_view value = word.substr(eq + 1);
        // Holds for unknown names too, so a repeated field never silently overrides the earlier
        // one.
        if (!seen.insert(key).second) return Damaged(key + " given twice");
        if (key == kFileKey) {
            group = GroupOfToken(value);
            if (!group) return Damaged("no band log file " + std::string(value));
        } else if (key == kNumberKey) {
            number = ContactNumber(value);
            if (!number) return Damaged("bad contact number " + std::string(value));
        } else if (key == kRcvdKey) {
            if (!IsRcvdNumberText(value))
                return Damaged("bad received number " + std::string(value));
            parsed.Extra.RcvdNumber = value;
        } else if (key == kFreqKey) {
            std::optional<int64_t> hz = FrequencyHz(value);
            if (!hz) return Damaged("bad frequency " + std::string(value));
            parsed.Extra.FrequencyHz = *hz;
        } else {
            // Unknown names are kept as text, and ContactExtrasLine writes them back behind the
            // known fields.
            parsed.Extra.OtherFields.emplace_back(key, value);
        }
    }
    // Can be tested only after all words, since file and nr need not come first.
    if (!group) return Damaged("no file");
    if (!number) return Damaged("no contact number");
    parsed.Key = {*group, *number};
    return {parsed, {}};
}

bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string ExtrasText(const ContactExtras& extras) {
    std::string text;
    for (const auto& [key, extra] : extras.ByContact)
        text += ContactExtrasLine(key, extra) + "\r\n";
    return text;
}

}  // namespace

std::string ContactExtrasFileName(const std::string& logName) {
    return logName + ".QSX";
}

std::string ContactExtrasLine(ContactKey key, const ContactExtra& extra) {
    std::string line = std::string(kFileKey) + "=" + GroupToken(key.Group) + " " + kNumberKey +
                       "=" + std::to_string(key.Number);
    // An empty number or a zero frequency means the contact has none, and the field is left out.
    if (!extra.RcvdNumber.empty()) line += std::string(" ") + kRcvdKey + "=" + extra.RcvdNumber;
    if (extra.FrequencyHz != 0)
        line += std::string(" ") + kFreqKey + "=" + std::to_string(extra.FrequencyHz);
    for (const auto& [name, value] : extra.OtherFields) line += " " + name + "=" + value;
    return line;
}

ContactExtrasLoad ReadContactExtras(const Files& files, const std::string& logName) {
    ContactExtrasLoad load;
    const std::string name = ContactExtrasFileName(logName);
    if (!files.Exists(name)) return load;
    const std::vector<std::string> lines = files.ReadLines(name);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsBlank(lines[i])) continue;
        LineResult result = ParseLine(lines[i]);
        // Blank lines are skipped but still counted, so the number in a message is the line's
        // place in the file, from 1.
        if (result.Parsed)
            load.Extras.Set(result.Parsed->Key, std::move(result.Parsed->Extra));
        else
            load.Messages.push_back(Files::DiskName(name) + " line " + std::to_string(i + 1) +
                                    " skipped: " + result.Damage);
    }
    return load;
}

void StoreNewContactExtra(const Files& files, const std::string& logName, ContactExtras& extras,
                          ContactKey key, ContactExtra extra) {
    // The old entry and the line text must be taken before Set, which replaces the entry and is
    // handed the moved extra.
    const bool hadEntry = extras.Find(key) != nullptr;
    const bool hasExtras = !extra.Empty();
    const std::string line = ContactExtrasLine(key, extra);
    extras.Set(key, std::move(extra));
    // The file may still hold a line for this contact. If the new contact has no extras, appending
    // nothing would let that old line return at the next load, so the file is rewritten.
    if (hadEntry)
        SaveContactExtras(files, logName, extras);
    else if (hasExtras)
        files.Append(ContactExtrasFileName(logName), line + "\r\n");
}

void StoreRevisedContactExtra(const Files& files, const std::string& logName, ContactExtras& extras,
                              ContactKey key, ContactExtra extra) {
    extras.Set(key, std::move(extra));
    SaveContactExtras(files, logName, extras);
}

void SaveContactExtras(const Files& files, const std::string& logName,
                       const ContactExtras& extras) {
    const std::string name = ContactExtrasFileName(logName);
    // With a file on disk even empty extras are written, which clears its old lines.
    if (extras.ByContact.empty() && !files.Exists(name)) return;
    files.WriteWhole(name, ExtrasText(extras));
}

}  // namespace teskalo
