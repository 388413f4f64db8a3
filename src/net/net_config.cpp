/*
 * Builds the network configuration from environment variables, or an error text for the first
 * setting that fails. Reading stops at that failure with the configuration partly filled and
 * perhaps already enabled, so Error has to be looked at before Config. Each server URL is parsed
 * on the way, and its secrets are collected so that Masked can later blank them out of a text. The
 * names of the bucket and the talk subject are derived here from the log name.
 */
#include "net/net_config.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "net/net_wire.h"

namespace teskalo {
namespace {

bool IsHostChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// UserInfo comes without its '@' and is empty when the URL has none; HostPort keeps host and port
// together.
struct ParsedUrl {
    std::string Scheme, UserInfo, HostPort;
};

// "nats://" or "tls://", then optionally USER:PASSWORD@ or TOKEN@, then
// HOST:PORT with a host name or IPv4 address and a port 1..65535.
bool ParseUrl(const std::string& url, ParsedUrl& out) {
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    out.Scheme = url.substr(0, schemeEnd);
    if (out.Scheme != "nats" && out.Scheme != "tls") return false;
    std::string rest = url.substr(schemeEnd + 3);
    size_t at = rest.rfind('@');
    if (at != std::string::npos) {
        out.UserInfo = rest.substr(0, at);
        rest = rest.substr(at + 1);
        if (out.UserInfo.empty()) return false;
        for (char c : out.UserInfo)
            if (c <= ' ' || c > '~' || c == '/' || c == ',') return false;
    }
    out.HostPort = rest;
    // IsHostChar accepts no colon or bracket, so an IPv6 address is refused by the loop below.
    size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsHostChar(rest[i])) return false;
    std::string port = rest.substr(colon + 1);
    // At most five digits keep stoi within range, and refusing a leading 0 rules out port 0 as
    // well.
    if (port.empty() || port.size() > 5 || port[0] == '0') return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    return std::stoi(port) <= 65535;
}

// The secrets of a URL's user part: the password of USER:PASSWORD, or the token.
std::vector<std::string> SecretsOf(const std::string& userInfo) {
    if (userInfo.empty()) return {};
    size_t colon = userInfo.find(':');
    if (colon == std::string::npos) return {userInfo};
    // For app:pw this gives pw and app:pw. An empty password gives an empty entry, which Masked
    // passes over.
    return {userInfo.substr(colon + 1), userInfo};
}

// The user name stays readable: app:pw@h:4222 is shown as app:***@h:4222, a token as ***@h:4222.
std::string ShownUrl(const ParsedUrl& u) {
    std::string shown = u.Scheme + "://";
    if (!u.UserInfo.empty()) {
        size_t colon = u.UserInfo.find(':');
        shown += colon == std::string::npos ? "***@" : u.UserInfo.substr(0, colon) + ":***@";
    }
    return shown + u.HostPort;
}

std::vector<std::string> SplitUrls(const std::string& text) {
    std::vector<std::string> urls;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // For the last part comma is npos, and the huge count makes substr run to the end of the
        // text.
        std::string url = text.substr(start, comma - start);
        // Blanks around the commas are the usual way to write a list.
        while (!url.empty() && url.front() == ' ') url.erase(0, 1);
        while (!url.empty() && url.back() == ' ') url.pop_back();
        // Empty parts are kept, so a doubled or trailing comma reaches ParseUrl as an empty URL
        // and is refused.
        urls.push_back(url);
        if (comma == std::string::npos) return urls;
        start = comma + 1;
    }
}

bool IsStationId(const std::string& text) {
    return text.size() == 16 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// Polynomial 0x1021, start value 0, high bit first. `length` must not exceed the size of `data`.
uint16_t Crc16Xmodem(const std::vector<uint8_t>& data, size_t length) {
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// RFC 4648 base32 without padding; false on any other character.
bool DecodeBase32(const std::string& text, std::vector<uint8_t>& out) {
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= '2' && c <= '7' ? c - '2' + 26 : -1;
        if (v < 0) return false;
        // Used bits are never cleared: they move up and out of the 32 bits, and the cast to a byte
        // below ignores them. At most 12 bits are pending at a time; fewer than eight left at the
        // end are dropped.
        buffer = (buffer << 5) | static_cast<uint32_t>(v);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    return true;
}

// Drops each character that would not be a valid position name by itself. An empty host name, as
// SystemHostName returns on failure, ends as POSITION.
std::string PositionFromHostName(const std::string& host) {
    std::string name;
    for (char c : host)
        if (IsPositionName(std::string_view(&c, 1))) name += c;
    name = name.substr(0, kPositionNameMax);
    return name.empty() ? "POSITION" : name;
}

}  // namespace

// An unset variable and an empty one count the same throughout. Without TESKALO_NET the other
// variables are not even looked at, so mistakes in them give no error.
NetConfigResult ReadNetConfig(const std::function<const char*(const char*)>& getEnv,
                              const std::string& hostName) {
    NetConfigResult r;
    const char* url = getEnv("TESKALO_NET");
    if (!url || !*url) return r;
    for (const std::string& one : SplitUrls(url)) {
        ParsedUrl parsed;
        if (!ParseUrl(one, parsed)) {
            r.Error =
                "TESKALO_NET must be nats://HOST:PORT or tls://HOST:PORT (user:password@ or "
                "token@ before the host), several separated by commas";
            return r;
        }
        r.Config.Urls.push_back(one);
        for (std::string& secret : SecretsOf(parsed.UserInfo))
            r.Config.Secrets.push_back(std::move(secret));
    }
    r.Config.Enabled = true;
    // The whole list as given, with its blanks and secrets; Urls holds the trimmed single ones.
    r.Config.Url = url;
    // Leaves the default in place when the variable is unset. Files are not opened here, so a
    // wrong path is not noticed at this point.
    auto file = [&](const char* name, std::string& into) {
        const char* value = getEnv(name);
        if (value && *value) into = value;
    };
    file("TESKALO_NET_CREDS", r.Config.CredsFile);
    file("TESKALO_NET_CA", r.Config.CaFile);
    file("TESKALO_NET_CERT", r.Config.CertFile);
    file("TESKALO_NET_KEY", r.Config.KeyFile);
    file("TESKALO_NET_DOMAIN", r.Config.Domain);
    std::string nkey;
    file("TESKALO_NET_NKEY", nkey);
    if (!nkey.empty()) {
        // The first colon ends the key, so the seed file's path may itself contain colons.
        size_t colon = nkey.find(':');
        if (colon == std::string::npos || colon + 1 == nkey.size() ||
            !IsNkeyUserPublic(nkey.substr(0, colon))) {
            // The value is not repeated: a seed given in the wrong place stays unseen.
            r.Error = "TESKALO_NET_NKEY must be PUBKEY:SEEDFILE, the user's public key (U...)";
            return r;
        }
        r.Config.NkeyPublic = nkey.substr(0, colon);
        r.Config.NkeySeedFile = nkey.substr(colon + 1);
        if (!r.Config.CredsFile.empty()) {
            r.Error = "TESKALO_NET_CREDS and TESKALO_NET_NKEY: one or the other";
            return r;
        }
    }
    // Unequal when exactly one of the two is set; both or neither pass.
    if (r.Config.CertFile.empty() != r.Config.KeyFile.empty()) {
        r.Error = "TESKALO_NET_CERT and TESKALO_NET_KEY go together";
        return r;
    }
    if (!r.Config.Domain.empty() && !IsPositionName(r.Config.Domain)) {
        r.Error = "TESKALO_NET_DOMAIN: 1 to 32 of A-Z a-z 0-9 - _";
        return r;
    }
    const char* takeOver = getEnv("TESKALO_NET_TAKEOVER");
    if (takeOver && *takeOver) {
        if (!IsStationId(takeOver)) {
            r.Error = "TESKALO_NET_TAKEOVER must be the 16 hex digits of a station id";
            return r;
        }
        // IsStationId has already ensured 16 hex digits, so stoull cannot throw; capitals are
        // accepted here too.
        r.Config.TakeOver = std::stoull(takeOver, nullptr, 16);
    }
    const char* position = getEnv("TESKALO_POSITION");
    if (position && *position) {
        if (!IsPositionName(position)) {
            r.Error = "TESKALO_POSITION: 1 to 32 of A-Z a-z 0-9 - _";
            return r;
        }
        r.Config.Position = position;
    } else {
        r.Config.Position = PositionFromHostName(hostName);
        // Tells a name derived from the host from one the user chose.
        r.Config.PositionFromHost = true;
    }
    const char* replicas = getEnv("TESKALO_NET_REPLICAS");
    if (replicas && *replicas) {
        // The length test makes the first character the whole value: "10" is refused, not taken as
        // 1.
        if (std::string(replicas).size() != 1 || replicas[0] < '1' || replicas[0] > '5') {
            r.Error = "TESKALO_NET_REPLICAS must be 1 to 5";
            return r;
        }
        r.Config.Replicas = replicas[0] - '0';
    }
    return r;
}

NetConfigResult ReadSystemNetConfig() {
    return ReadNetConfig([](const char* name) { return std::getenv(name); }, SystemHostName());
}

std::string SystemHostName() {
    // gethostname gets one byte less than the zeroed array holds, so the text is terminated even
    // if a long name is cut without a zero.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

// Appends the top 16 bits of the id as four hex digits: shack with id 0x1a2b3c4d5e6f7081 gives
// shack-1a2b. The host part is shortened to leave room for the suffix, so the result stays within
// kPositionNameMax.
std::string DefaultPosition(const std::string& hostPart, uint64_t stationId) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix = "-";
    for (int shift = 60; shift >= 48; shift -= 4) suffix += kHex[(stationId >> shift) & 15];
    return hostPart.substr(0, kPositionNameMax - suffix.size()) + suffix;
}

std::string NetConfig::ShownServers() const {
    std::string shown;
    for (const std::string& url : Urls) {
        ParsedUrl parsed;
        // An entry that does not parse is left out, as its secret part could not be told from the
        // rest.
        if (!ParseUrl(url, parsed)) continue;
        if (!shown.empty()) shown += ',';
        shown += ShownUrl(parsed);  // appended, not "," + ...: GCC 12 warns falsely of overlap
    }
    return shown;
}

std::string NetConfig::Masked(std::string text) const {
    // Longest first, so a user:password pair goes before its password alone.
    std::vector<std::string> secrets = Secrets;
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        // The search resumes behind the three stars just written, so a secret that itself consists
        // of stars cannot loop forever.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

bool IsNkeyUserPublic(const std::string& text) {
    // The first base32 letter carries the top five bits of the first byte, and 20 is the letter U.
    constexpr uint8_t kUserPrefix = 20 << 3;
    std::vector<uint8_t> bytes;
    // 56 letters of 5 bits are 280 bits, exactly 35 bytes: the prefix, 32 bytes of key and two of
    // checksum.
    if (text.size() != 56 || !DecodeBase32(text, bytes) || bytes.size() != 35) return false;
    if (bytes[0] != kUserPrefix) return false;
    uint16_t crc = Crc16Xmodem(bytes, 33);
    // The checksum covers prefix and key and is stored low byte first.
    return bytes[33] == (crc & 0xFF) && bytes[34] == (crc >> 8);
}

// Escapes the log name so that different names give different buckets: an underscore is doubled,
// and other special characters become an underscore and two hex digits. A_1.B gives
// TESKALO_A__1_2EB. The two forms cannot be confused, as an underscore is no hex digit.
std::string BucketName(const std::string& logName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string bucket = "TESKALO_";
    for (char c : logName) {
        // Unsigned, so that codes above 127 give a table index of 0 to 15 below and not a negative
        // one.
        auto b = static_cast<unsigned char>(c);
        bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (plain) {
            bucket += c;
        } else if (c == '_') {
            bucket += "__";
        } else {
            bucket += '_';
            bucket += kHex[b >> 4];
            bucket += kHex[b & 15];
        }
    }
    return bucket;
}

// BucketName escapes dots, blanks and the wildcards * and >, so the log name always stays one
// token of the subject.
std::string TalkSubject(const std::string& logName) {
    return "teskalo." + BucketName(logName) + ".talk";
}

}  // namespace teskalo
