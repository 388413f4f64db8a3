#include "database/settings_file.h"

#include <array>
#include <unordered_map>

#include "scoring/contest_rules.h"

namespace teskalo {

namespace {

constexpr char kSerialKey[] = "SERIAL";
constexpr char kRulesKey[] = "RULES";

struct TextKey {
    const char* Key;
    std::string ContestDetails::*Field;
    size_t Length;
};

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

// Where each kept unknown key stands in OtherLines: a long file is read in
// one pass, not searched again for every line.
using OtherKeyIndex = std::unordered_map<std::string, size_t>;

// Applies one KEY=value line; returns why it is damaged, or nothing.
std::string ApplyLine(LogSettings& settings, OtherKeyIndex& index, const std::string& line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return "no \"=\"";
    const std::string key = UpperAsciiKey(Trimmed(line.substr(0, eq)));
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
    } else if (const TextKey* text = FindTextKey(key)) {
        settings.Details.*(text->Field) = value.substr(0, text->Length);
    } else {
        auto& other = settings.OtherLines;
        const auto [at, isNew] = index.try_emplace(key, other.size());
        if (isNew)
            other.emplace_back(key, value);
        else
            other[at->second].second = value;
    }
    return {};
}

}  // namespace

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
    for (const auto& [key, value] : settings.OtherLines) lines.push_back(key + "=" + value);
    return lines;
}

LogSettingsLoad ReadLogSettings(const Files& files, const std::string& logName) {
    LogSettingsLoad load;
    const std::string name = SettingsFileName(logName);
    if (!files.Exists(name)) return load;
    const std::vector<std::string> lines = files.ReadLines(name);
    OtherKeyIndex index;
    for (size_t i = 0; i < lines.size(); ++i) {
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
    if (settings == LogSettings{} && !files.Exists(name)) return;
    files.WriteWhole(name, Files::JoinLines(SettingsFileLines(settings)));
}

}  // namespace teskalo
