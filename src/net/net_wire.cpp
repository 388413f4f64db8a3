/*
 * Turns keys, contacts and talk lines into text and back. Parsing goes in layers: SplitFields cuts
 * a text into named fields, CheckHeader tests that the required ones are there and reads the id,
 * and the parser then converts its own fields. The parsers of values, contacts and talk lines fill
 * a local object first, so `out` changes only when everything was accepted. The formatters do no
 * range checks, so a caller must pass values the parsers would take back.
 */
#include "net/net_wire.h"

#include <charconv>
#include <map>
#include <vector>

namespace teskalo {
namespace {

bool IsPositionChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Plain decimal without sign or leading zero ("0" itself is allowed).
template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
    // Without leading zeros each number has one spelling, so "5" and "05" cannot both stand for
    // the same band in a key.
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    T n{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character that does not fit: "12x" gives 12 with `end` at the
    // x, and the end test refuses it. For signed types it also accepts a minus, hence the test for
    // '-'.
    if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-')
        return std::nullopt;
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char kHex[] = "0123456789abcdef";

std::string PercentEscape(std::string_view text) {
    std::string out;
    for (char ch : text) {
        // Unsigned, so that bytes from 128 up compare above '~' and give a valid index into kHex
        // even where char is signed. "a b=" becomes "a%20b%3d".
        auto b = static_cast<uint8_t>(ch);
        if (b < '!' || b > '~' || ch == '%' || ch == ';' || ch == '=') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::optional<std::string> PercentUnescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" is refused, while in "%41" the last index is
        // 2 of size 3 and the result is 'A'.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::optional<uint64_t> ParseHexId(std::string_view text) {
    // Exactly 16 digits fill the 64 bits, so the multiplication below cannot overflow.
    if (text.size() != 16) return std::nullopt;
    uint64_t id = 0;
    for (char c : text) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        id = id * 16 + static_cast<uint64_t>(d);
    }
    return id;
}

std::optional<NetRecord> ParseRecordHex(std::string_view text) {
    if (text.size() != 2 * kQsoRecordSize) return std::nullopt;
    NetRecord rec{};
    for (size_t i = 0; i < kQsoRecordSize; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        rec[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return rec;
}

// The NAME=TEXT fields of a value; empty `error` when every field is well formed
// and no name repeats.
struct Fields {
    std::map<std::string, std::string, std::less<>> Named;
    std::string Error;

    const std::string* Find(std::string_view name) const {
        auto it = Named.find(name);
        return it == Named.end() ? nullptr : &it->second;
    }
};

Fields SplitFields(std::string_view text) {
    Fields f;
    size_t start = 0;
    // The "<=" lets an empty last field reach the test below: "v=1;" comes back with start 4 at
    // size 4 and is refused, as is an empty text. After a good last field start is size + 1 and
    // the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view field = text.substr(start, end - start);
        size_t eq = field.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            f.Error = "a field without NAME=";
            return f;
        }
        // Only the first '=' splits the field; later ones stay in its text. emplace does not
        // overwrite, so its false result reveals a repeated name.
        if (!f.Named.emplace(std::string(field.substr(0, eq)), std::string(field.substr(eq + 1)))
                 .second) {
            f.Error = "field " + std::string(field.substr(0, eq)) + " twice";
            return f;
        }
        start = end + 1;
    }
    return f;
}

// Checks the fields every message carries: the version and the sender's id.
std::string CheckHeader(const Fields& f, const std::vector<const char*>& required, uint64_t& id) {
    if (!f.Error.empty()) return f.Error;
    // This loop is what allows *Find() without a null test, here and in the callers. `required`
    // must therefore name "v" and "id" as well as each field the caller reads.
    for (const char* name : required)
        if (!f.Find(name)) return std::string("no ") + name + " field";
    // The text comes from the message, so it is escaped and cut to 8 characters: "12345678901"
    // shows as "12345...".
    if (*f.Find("v") != "1") return "version " + EscapeForDisplay(*f.Find("v"), 8);
    auto parsed = ParseHexId(*f.Find("id"));
    if (!parsed) return "bad id field";
    id = *parsed;
    return "";
}

}  // namespace

bool IsPositionName(std::string_view name) {
    if (name.empty() || name.size() > kPositionNameMax) return false;
    for (char c : name)
        if (!IsPositionChar(c)) return false;
    return true;
}

std::string FormatNetKey(const NetKey& key) {
    return key.Position + "." + std::to_string(key.Band) + "." + std::to_string(key.Number);
}

std::optional<NetKey> ParseNetKey(std::string_view key) {
    size_t first = key.find('.');
    if (first == std::string_view::npos) return std::nullopt;
    // In "MW.5.12" the dots are at 2 and 4, which leaves "5" and "12". A third dot would stay in
    // the number part, where ParseDecimal refuses it.
    size_t second = key.find('.', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    NetKey k;
    k.Position = std::string(key.substr(0, first));
    auto band = ParseDecimal<int>(key.substr(first + 1, second - first - 1));
    auto number = ParseDecimal<int>(key.substr(second + 1));
    if (!IsPositionName(k.Position) || !band || !number) return std::nullopt;
    if (*band < 1 || *band > kBandCount || *number < 1 || *number > kNetNumberMax)
        return std::nullopt;
    k.Band = *band;
    k.Number = *number;
    return k;
}

std::string FormatNetValue(const NetValue& value) {
    std::string rec;
    for (uint8_t b : value.Record) {
        rec += kHex[b >> 4];
        rec += kHex[b & 15];
    }
    // Only Rcvd is free text and needs escaping; the rest is hex or decimal. A negative StoredAt
    // would be written with a minus, which ParseNetValue refuses.
    return "v=1;id=" + HexId(value.Id) + ";t=" + std::to_string(value.StoredAt) + ";rec=" + rec +
           ";rcvd=" + PercentEscape(value.Extras.Rcvd) +
           ";freq=" + std::to_string(value.Extras.FreqHz);
}

std::string ParseNetValue(std::string_view text, NetValue& out) {
    Fields f = SplitFields(text);
    NetValue v;
    std::string error = CheckHeader(f, {"v", "id", "t", "rec", "rcvd", "freq"}, v.Id);
    if (!error.empty()) return error;
    auto storedAt = ParseDecimal<int64_t>(*f.Find("t"));
    if (!storedAt) return "bad t field";
    auto rec = ParseRecordHex(*f.Find("rec"));
    if (!rec) return "bad rec field";
    auto rcvd = PercentUnescape(*f.Find("rcvd"));
    // The limit counts bytes after unescaping: 16 blanks pass although they take 48 characters as
    // %20.
    if (!rcvd || rcvd->size() > kRcvdMax) return "bad rcvd field";
    // Bytes from 128 up are refused either way: they are negative where char is signed and above
    // '~' where it is not.
    for (char c : *rcvd)
        if (c < ' ' || c > '~') return "bad rcvd field";
    auto freq = ParseDecimal<uint64_t>(*f.Find("freq"));
    if (!freq) return "bad freq field";
    v.StoredAt = *storedAt;
    v.Record = *rec;
    v.Extras.Rcvd = *rcvd;
    v.Extras.FreqHz = *freq;
    out = std::move(v);
    return "";
}

std::string DecodeNetContact(std::string_view key, std::string_view value, NetContact& out) {
    auto k = ParseNetKey(key);
    if (!k) return "not POSITION.BAND.NUMBER";
    NetContact c;
    std::string error = ParseNetValue(value, c.Value);
    if (!error.empty()) return error;
    c.Key = std::move(*k);
    out = std::move(c);
    return "";
}

std::string FormatNetTalk(const NetTalk& talk) {
    // From is written as it is, so it must be a name IsPositionName accepts. The text is cut
    // before it is escaped, so the cut cannot split a %XX.
    return "v=1;from=" + talk.From + ";id=" + HexId(talk.Id) +
           ";text=" + PercentEscape(std::string_view(talk.Text).substr(0, kTalkTextMax));
}

std::string ParseNetTalk(std::string_view text, NetTalk& out) {
    Fields f = SplitFields(text);
    NetTalk t;
    std::string error = CheckHeader(f, {"v", "from", "id", "text"}, t.Id);
    if (!error.empty()) return error;
    if (!IsPositionName(*f.Find("from"))) return "bad from field";
    auto body = PercentUnescape(*f.Find("text"));
    if (!body) return "bad text field";
    t.From = *f.Find("from");
    // Too long a text is cut here, not refused, again counted in unescaped bytes.
    t.Text = body->substr(0, kTalkTextMax);
    // The cast keeps bytes from 128 up: as signed chars they would be negative and turn into '?'
    // too.
    for (char& c : t.Text)
        if (static_cast<uint8_t>(c) < ' ' || c == 127) c = '?';
    out = std::move(t);
    return "";
}

std::string FormatEntryLine(std::string_view key, std::string_view value) {
    return std::string(key) + " " + std::string(value);
}

bool ParseEntryLine(std::string_view line, std::string& key, std::string& value) {
    // The first blank ends the key; later ones stay in the value. A line without a blank, or
    // starting with one, leaves both outputs untouched.
    size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0) return false;
    key = std::string(line.substr(0, blank));
    value = std::string(line.substr(blank + 1));
    return true;
}

std::string HexId(uint64_t id) {
    std::string s(16, '0');
    // Filled from the right, lowest four bits first. Places not needed keep their '0', so 255
    // gives fourteen zeros and "ff", the fixed length ParseHexId asks for.
    for (int i = 15; i >= 0; --i, id >>= 4) s[static_cast<size_t>(i)] = kHex[id & 15];
    return s;
}

std::string EscapeForDisplay(std::string_view text, size_t max) {
    std::string out;
    for (char ch : text) {
        auto b = static_cast<uint8_t>(ch);
        // The backslash is escaped as well, so the characters \x41 in the input cannot be mistaken
        // for an escaped byte.
        if (b >= ' ' && b <= '~' && ch != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    // The length is taken after escaping, so one unprintable byte counts as four characters, and
    // the cut may fall inside its \xNN.
    if (out.size() > max) out = out.substr(0, max > 3 ? max - 3 : 0) + "...";
    return out;
}

}  // namespace teskalo
