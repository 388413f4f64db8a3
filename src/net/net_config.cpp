#include "net/net_config.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "net/net_wire.h"

namespace teskalo {
namespace {

bool IsHostChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// "nats://HOST:PORT" with a host name or IPv4 address and a port 1..65535.
bool IsNatsUrl(const std::string& url) {
    const std::string scheme = "nats://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    std::string rest = url.substr(scheme.size());
    size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsHostChar(rest[i])) return false;
    std::string port = rest.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port[0] == '0') return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    return std::stoi(port) <= 65535;
}

std::string PositionFromHostName(const std::string& host) {
    std::string name;
    for (char c : host)
        if (IsPositionName(std::string_view(&c, 1))) name += c;
    name = name.substr(0, kPositionNameMax);
    return name.empty() ? "POSITION" : name;
}

}  // namespace

NetConfigResult ReadNetConfig(const std::function<const char*(const char*)>& getEnv,
                              const std::string& hostName) {
    NetConfigResult r;
    const char* url = getEnv("TESKALO_NET");
    if (!url || !*url) return r;
    if (!IsNatsUrl(url)) {
        r.Error = "TESKALO_NET must be nats://HOST:PORT";
        return r;
    }
    r.Config.Enabled = true;
    r.Config.Url = url;
    const char* position = getEnv("TESKALO_POSITION");
    if (position && *position) {
        if (!IsPositionName(position)) {
            r.Error = "TESKALO_POSITION: 1 to 32 of A-Z a-z 0-9 - _";
            return r;
        }
        r.Config.Position = position;
    } else {
        r.Config.Position = PositionFromHostName(hostName);
    }
    const char* replicas = getEnv("TESKALO_NET_REPLICAS");
    if (replicas && *replicas) {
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
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string BucketName(const std::string& logName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string bucket = "TESKALO_";
    for (char c : logName) {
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

std::string TalkSubject(const std::string& logName) {
    return "teskalo." + BucketName(logName) + ".talk";
}

}  // namespace teskalo
