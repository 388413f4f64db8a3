/*
 * Converts a log's settings to KEY=value lines and back. Reading passes each non-blank line to
 * ApplyLine, which fills one LogSettings and hands back a reason for a line it rejects; the
 * reasons become the messages of the load. Saving builds the complete list of lines in a fixed
 * order and writes it in one call. Both directions share kTextKeys and the band table, so a text
 * key added to that table is read and written without further code.
 */
#include "database/settings_file.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "model/band_table.h"
#include "scoring/contest_rules.h"

namespace teskalo {

namespace {

constexpr char kSerialKey[] = "SERIAL";
constexpr char kRulesKey[] = "RULES";
constexpr char kTransverterKey[] = "XVTR";
constexpr int64_t kHzPerMHz = 1000000;

struct TextKey {
    const char* Key;
    std::string ContestDetails::*Field;
    size_t Length;
};

// The order here is the order in which the lines are written; reading accepts the keys in any
// order.
constexpr std::array<TextKey, 7> kTextKeys{{
    {"CONTEST", &ContestDetails::ContestName, kDetailTextLength},
    {"SECTION", &ContestDetails::Section, kDetailTextLength},
    {"TXRX", &ContestDetails::TxRx, kDetailTextLength},
    {"ANTENNA", &ContestDetails::Antenna, kDetailTextLength},
    {"ANTHEIGHT", &ContestDetails::AntennaHeight, kDetailTextLength},
    {"POWER", &ContestDetails::Power, kPowerTextLength},
    {"CLUB", &ContestDetails::Club, kDetailTextLength},
}};

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Changes only a to z, independent of the locale, so CP437 bytes above 127 in a key stay as they
// are.
std::string UpperAsciiKey(std::string key) {
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

const TextKey* FindTextKey(const std::string& key) {
    for (const TextKey& k : kTextKeys)
        if (key == k.Key) return &k;
    return nullptr;
}

// The band whose nominal frequency in whole MHz is `mhz` ("10368"), or 0.
int BandOfNominalMHz(const std::string& mhz) {
    // The comparison is between texts, so a key with leading zeros, such as XVTR010368, matches no
    // band and is kept as an unknown key.
    for (int band = 1; band <= kBandCount; ++band)
        if (mhz == std::to_string(std::atoi(BandTable(band).FreqText))) return band;
    return 0;
}

// XVTR10368 names band 10 GHz; 0 for a key of another form or band.
int TransverterBand(const std::string& key) {
    const std::string prefix = kTransverterKey;
    if (key.compare(0, prefix.size(), prefix) != 0) return 0;
    return BandOfNominalMHz(key.substr(prefix.size()));
}

// Where each kept unknown key stands in OtherLines: a long file is read in
// one pass, not searched again for every line.
using OtherKeyIndex = std::unordered_map<std::string, size_t>;

// Applies one KEY=value line; returns why it is damaged, or nothing.
std::string ApplyLine(LogSettings& settings, OtherKeyIndex& index, const std::string& line) {
    // Every rejection below returns before anything is assigned, so a damaged line leaves the
    // earlier value or the default in force.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return "no \"=\"";
    const std::string key = UpperAsciiKey(Trimmed(line.substr(0, eq)));
    // Not trimmed here: the text fields keep their spaces, while SERIAL, RULES and the transverter
    // keys trim the value themselves.
    const std::string value = line.substr(eq + 1);
    if (key.empty()) return "no name before \"=\"";
    if (key == kSerialKey) {
        const std::string word = UpperAsciiKey(Trimmed(value));
        if (word != "ON" && word != "OFF") return "SERIAL is neither ON nor OFF";
        settings.SerialOn = word == "ON";
    } else if (key == kRulesKey) {
        const RuleSet* rules = FindRuleSet(UpperAsciiKey(Trimmed(value)));
        if (!rules) return "RULES names no rule set";
        settings.Rules = rules->Id;
    } else if (const int band = TransverterBand(key)) {
        const std::string mhz = Trimmed(value);
        const std::optional<int64_t> hz = TransverterLoFromMHz(mhz);
        // An empty value is accepted and clears the band's LO to 0, but a written "0" is reported
        // as damaged.
        if (!mhz.empty() && (!hz || *hz == 0))
            return key + " is not a frequency in MHz (RF = rig + LO)";
        settings.TransverterLoHz[static_cast<size_t>(band)] = hz.value_or(0);
    } else if (const TextKey* text = FindTextKey(key)) {
        settings.Details.*(text->Field) = value.substr(0, text->Length);
    } else {
        auto& other = settings.OtherLines;
        // The size before the append is the position a new key will get. A repeated key keeps its
        // first place and takes the last value: A=1, B=2, A=3 leaves A=3, B=2.
        const auto [at, isNew] = index.try_emplace(key, other.size());
        if (isNew)
            other.emplace_back(key, value);
        else
            other[at->second].second = value;
    }
    return {};
}

}  // namespace

// MHz with up to six decimals ("10224", "1152.5") to Hz; none for anything else.
std::optional<int64_t> TransverterLoFromMHz(const std::string& text) {
    // Without a dot, npos makes the next substr take the whole text.
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string part = dot == std::string::npos ? "" : text.substr(dot + 1);
    auto digits = [](const std::string& t) {
        return t.find_first_not_of("0123456789") == std::string::npos;
    };
    // Six digits on each side keep the result far inside int64_t. "10224." passes with an empty
    // fraction, ".5" does not, and a sign or a second dot fails the digit test.
    if (whole.empty() || whole.size() > 6 || part.size() > 6 || !digits(whole) || !digits(part))
        return std::nullopt;
    // The fraction is padded on the right to whole Hz: "1152.5" gives 1152000000 + 500000.
    return std::atoll(whole.c_str()) * kHzPerMHz +
           std::atoll((part + "000000").substr(0, 6).c_str());
}

// LO in Hz to MHz without trailing zeros: 10224000000 gives "10224".
std::string TransverterLoMHzText(int64_t hz) {
    std::string text = std::to_string(hz / kHzPerMHz);
    // Adding one MHz and dropping the leading 1 keeps the zeros after the point: a remainder of
    // 50000 becomes 1050000, then "050000", and ends as "05".
    std::string part = std::to_string(kHzPerMHz + hz % kHzPerMHz).substr(1);
    while (!part.empty() && part.back() == '0') part.pop_back();
    return part.empty() ? text : text + "." + part;
}

std::string SettingsFileName(const std::string& logName) {
    return logName + ".SET";
}

std::vector<std::string> SettingsFileLines(const LogSettings& settings) {
    std::vector<std::string> lines;
    lines.push_back(std::string(kSerialKey) + "=" + (settings.SerialOn ? "ON" : "OFF"));
    for (const TextKey& k : kTextKeys)
        lines.push_back(std::string(k.Key) + "=" + settings.Details.*(k.Field));
    if (settings.Rules)
        lines.push_back(std::string(kRulesKey) + "=" + RulesOf(*settings.Rules).Name);
    // An LO of 0 stands for no transverter, so such a band gets no line.
    for (int band = 1; band <= kBandCount; ++band)
        if (const int64_t lo = settings.TransverterLoHz[static_cast<size_t>(band)])
            lines.push_back(kTransverterKey + std::to_string(std::atoi(BandTable(band).FreqText)) +
                            "=" + TransverterLoMHzText(lo));
    for (const auto& [key, value] : settings.OtherLines) lines.push_back(key + "=" + value);
    return lines;
}

LogSettingsLoad ReadLogSettings(const Files& files, const std::string& logName) {
    LogSettingsLoad load;
    const std::string name = SettingsFileName(logName);
    if (!files.Exists(name)) return load;
    const std::vector<std::string> lines = files.ReadLines(name);
    // Holds positions in this load's OtherLines, so it must start empty with each file and be
    // passed to every line of it.
    OtherKeyIndex index;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Blank lines are passed over silently but still counted, so the number in a message is
        // the line's place in the file.
        if (Trimmed(lines[i]).empty()) continue;
        const std::string damage = ApplyLine(load.Settings, index, lines[i]);
        if (!damage.empty())
            load.Messages.push_back(Files::DiskName(name) + " line " + std::to_string(i + 1) +
                                    " skipped: " + damage);
    }
    return load;
}

void SaveLogSettings(const Files& files, const std::string& logName, const LogSettings& settings) {
    const std::string name = SettingsFileName(logName);
    // An existing file is rewritten even when everything is back at the defaults; otherwise its
    // old values would return at the next read.
    if (settings == LogSettings{} && !files.Exists(name)) return;
    files.WriteWhole(name, Files::JoinLines(SettingsFileLines(settings)));
}

}  // namespace teskalo
