/*
 * Takes the text of a Cabrillo file apart into header pairs, contact fields and a list of
 * problems. ParseCabrillo checks the bytes, cuts them into lines and sorts each line by the tag
 * before its first colon; the value of a QSO line goes through CabrilloWords. A breach does not
 * end the parsing, so a test should look at Problems before it relies on the other two lists. Tags
 * and contacts keep the order of the file.
 */
#pragma once
// A Cabrillo 3.0 reader written from the format description: "TAG: value"
// lines between START-OF-LOG and END-OF-LOG, QSO: lines split into their
// blank-separated fields, and every breach of the format noted.

#include <string>
#include <utility>
#include <vector>

namespace teskalo::test {

struct CabrilloLog {
    std::vector<std::pair<std::string, std::string>> Tags;  // without the QSO: lines
    std::vector<std::vector<std::string>> Qsos;             // the fields after "QSO:"
    std::vector<std::string> Problems;

    // Gives the first value if a tag is repeated. The marker for a missing tag differs from the
    // empty text of a tag without a value.
    std::string Value(const std::string& tag) const {
        for (const auto& [t, v] : Tags)
            if (t == tag) return v;
        return "<missing " + tag + ">";
    }
};

// The fields of a QSO: line for a report + serial + locator exchange.
enum CabrilloField {
    kCbrFreq,
    kCbrMode,
    kCbrDate,
    kCbrTime,
    kCbrOwnCall,
    kCbrSentRst,
    kCbrSentNr,
    kCbrSentLoc,
    kCbrCall,
    kCbrRcvdRst,
    kCbrRcvdNr,
    kCbrRcvdLoc,
    // Stands last, so its value is the number of fields, 12.
    kCbrFieldCount
};

// Runs of blanks count as one separator: "  59  015" gives "59" and "015". An empty or blank text
// gives no words.
inline std::vector<std::string> CabrilloWords(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = text.find(' ', at);
        // For the last word end is npos; the length is then huge, and substr cuts it at the end of
        // the text.
        words.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end;
    }
    return words;
}

inline CabrilloLog ParseCabrillo(const std::string& bytes) {
    CabrilloLog log;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 126 ||
            (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n')) {
            log.Problems.push_back("a byte outside printable 7-bit ASCII");
            // One note is enough for the whole text, however many bytes are wrong.
            break;
        }
    if (!bytes.empty() && bytes.back() != '\n') log.Problems.push_back("last line not ended");
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // Steps over the newline, so a final one adds no empty line and END-OF-LOG can be the last
        // entry. An empty line further up is kept and reported as having no tag.
        at = end + 1;
    }
    // An empty text fails both this check and the next.
    if (lines.empty() || lines.front() != "START-OF-LOG: 3.0")
        log.Problems.push_back("does not begin with START-OF-LOG: 3.0");
    if (lines.empty() || lines.back() != "END-OF-LOG:")
        log.Problems.push_back("does not end with END-OF-LOG:");
    for (const std::string& line : lines) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            log.Problems.push_back("not a TAG: line: " + line);
            continue;
        }
        const std::string tag = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value.front() != ' ')
            log.Problems.push_back("no blank after the tag: " + line);
        // Removes just the one separating blank; further blanks belong to the value.
        if (!value.empty()) value.erase(0, 1);
        if (tag == "QSO") {
            log.Qsos.push_back(CabrilloWords(value));
            if (log.Qsos.back().size() != kCbrFieldCount)
                log.Problems.push_back("QSO line with " + std::to_string(log.Qsos.back().size()) +
                                       " fields: " + line);
        } else if (tag != "START-OF-LOG" && tag != "END-OF-LOG") {
            log.Tags.emplace_back(tag, value);
        }
    }
    return log;
}

}  // namespace teskalo::test
