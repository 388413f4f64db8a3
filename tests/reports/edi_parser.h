/*
 * Turns the bytes of an EDI file into an EdiFile that tests can compare field by field. ParseEdi
 * cuts the bytes at CR LF and walks the lines through header, remarks and records up to the end
 * line, handing each record line to Split and then CheckRecord. A breach of the format does not
 * stop the reading: it is added to Problems, and what could be read is kept. Tests should
 * therefore expect Problems to be empty before they rely on the other fields.
 */
#pragma once
// An EDI (REG1TEST) reader written from the format description the organisers
// publish, not from the writer: it splits the file into its sections and notes
// every place where the file breaks the format.

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace teskalo::test {

struct EdiFile {
    std::string FirstLine;
    // Pairs in a vector rather than a map, so that order and repeated keys stay visible to a test.
    std::vector<std::pair<std::string, std::string>> Header;  // Key=value, in file order
    std::vector<std::string> Remarks;
    // Stays -1 when the line is missing or N is not a number. No record count equals -1, so
    // ParseEdi then reports a mismatch.
    long DeclaredRecords = -1;                      // N of [QSORecords;N]
    std::vector<std::vector<std::string>> Records;  // the fields of each record line
    std::string EndText;                            // between "[END;" and "]"
    std::vector<std::string> Problems;              // format breaches, empty for a good file

    // Gives the first value of a repeated key. A missing key yields a marker text, so it cannot
    // pass for a key with an empty value.
    std::string Value(const std::string& key) const {
        for (const auto& [k, v] : Header)
            if (k == key) return v;
        return "<missing " + key + ">";
    }
};

// The fields of a record line, in the format's order.
enum EdiField {
    // These are indexes into a split record line, so their order must match the file's.
    kEdiDate,
    kEdiTime,
    kEdiCall,
    kEdiMode,
    kEdiSentRst,
    kEdiSentNr,
    kEdiRcvdRst,
    kEdiRcvdNr,
    kEdiRcvdExch,
    kEdiRcvdWwl,
    kEdiPoints,
    kEdiNewExch,
    kEdiNewWwl,
    kEdiNewDxcc,
    kEdiDupe,
    // The number of fields a record line must have, 15; it stays right only as the last entry.
    kEdiFieldCount
};

namespace edi_detail {

// An empty string is not a number here, so a field that may be empty needs its own test first.
inline bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Keeps empty fields, also at the end: "a;;b;" gives "a", "", "b", "". A record whose dupe flag is
// empty thus still has its full count.
inline std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t end = line.find(sep, at);
        parts.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return parts;
        at = end + 1;
    }
}

inline void CheckRecord(EdiFile& f, const std::vector<std::string>& r, size_t n) {
    const std::string where = "record " + std::to_string(n) + ": ";
    if (r.size() != kEdiFieldCount) {
        f.Problems.push_back(where + std::to_string(r.size()) + " fields");
        // The checks below index fields by position, which a short record would not have.
        return;
    }
    if (r[kEdiDate].size() != 6 || !AllDigits(r[kEdiDate])) f.Problems.push_back(where + "date");
    if (r[kEdiTime].size() != 4 || !AllDigits(r[kEdiTime])) f.Problems.push_back(where + "time");
    if (r[kEdiMode].size() != 1 || !AllDigits(r[kEdiMode])) f.Problems.push_back(where + "mode");
    // A number may be absent, but if given it is padded to at least three digits: "015" and "1234"
    // pass, "15" does not.
    for (int nr : {kEdiSentNr, kEdiRcvdNr})
        if (!r[nr].empty() && (r[nr].size() < 3 || !AllDigits(r[nr])))
            f.Problems.push_back(where + "serial number " + r[nr]);
    if (!AllDigits(r[kEdiPoints])) f.Problems.push_back(where + "points");
    for (int flag : {kEdiNewExch, kEdiNewWwl, kEdiNewDxcc})
        if (!r[flag].empty() && r[flag] != "N") f.Problems.push_back(where + "new flag");
    if (!r[kEdiDupe].empty() && r[kEdiDupe] != "D") f.Problems.push_back(where + "dupe flag");
}

}  // namespace edi_detail

inline EdiFile ParseEdi(const std::string& bytes) {
    using namespace edi_detail;
    EdiFile f;
    // Noted once for the whole file, however many such bytes it has. CR and LF pass here because
    // the line splitting below deals with them.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 126 ||
            (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n')) {
            f.Problems.push_back("a byte outside printable 7-bit ASCII");
            break;
        }
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            f.Problems.push_back("a last line without CR LF");
            // The unfinished line is still read, so its content can be compared too.
            lines.push_back(bytes.substr(at));
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        if (lines.back().find('\n') != std::string::npos) f.Problems.push_back("a bare LF");
        at = end + 2;
    }
    if (lines.empty()) {
        f.Problems.push_back("empty file");
        return f;
    }
    f.FirstLine = lines.front();
    // The section decides how a plain line is read. The end line is recognised in any section
    // before it, and nothing leaves kDone, so each later line is a problem.
    enum { kHeader, kRemarks, kRecords, kDone } section = kHeader;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (section == kDone) {
            f.Problems.push_back("text after [END;");
        } else if (line.starts_with("[END;") && line.ends_with("]")) {
            f.EndText = line.substr(5, line.size() - 6);
            section = kDone;
        } else if (line == "[Remarks]") {
            section = kRemarks;
        } else if (line.starts_with("[QSORecords;") && line.ends_with("]")) {
            // 12 characters stand before the number and one after it: "[QSORecords;4]" has 14,
            // which leaves 1.
            const std::string n = line.substr(12, line.size() - 13);
            f.DeclaredRecords = AllDigits(n) ? std::stol(n) : -1;
            section = kRecords;
        } else if (section == kHeader) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) f.Problems.push_back("header line without =: " + line);
            // Cut at the first "=", so the value may contain more of them. Without one the whole
            // line becomes the key.
            f.Header.emplace_back(line.substr(0, eq),
                                  eq == std::string::npos ? "" : line.substr(eq + 1));
        } else if (section == kRemarks) {
            f.Remarks.push_back(line);
        } else {
            f.Records.push_back(Split(line, ';'));
            // The record is stored first, so the size is its number counted from 1.
            CheckRecord(f, f.Records.back(), f.Records.size());
        }
    }
    if (section != kDone) f.Problems.push_back("no [END; line");
    if (f.DeclaredRecords != static_cast<long>(f.Records.size()))
        f.Problems.push_back("[QSORecords;N] does not count the records");
    return f;
}

}  // namespace teskalo::test
