#pragma once
// Where the network is and who this position is, from the environment:
//   TESKALO_NET=URL[,URL...]       the servers, each nats://HOST:PORT or
//                                  tls://HOST:PORT, optionally with user:password@
//                                  or token@ before the host; not set (or
//                                  empty): no network
//   TESKALO_POSITION=NAME          this position; default the host name with
//                                  every character but A-Z a-z 0-9 - _ left out,
//                                  a '-' and the first 4 hex digits of the
//                                  station id (added by the link, which keeps it)
//   TESKALO_NET_REPLICAS=N         replicas of a bucket this position creates, 1..5
//   TESKALO_NET_CREDS=FILE         user JWT and nkey seed (a .creds file)
//   TESKALO_NET_NKEY=PUBKEY:FILE   an nkey user: its public key (U...) and the
//                                  file holding its seed (SU...); not with CREDS
//   TESKALO_NET_CA=FILE            the CA that signed the servers' certificates
//   TESKALO_NET_CERT=FILE, TESKALO_NET_KEY=FILE   a client certificate (both or none)
//   TESKALO_NET_DOMAIN=NAME        the JetStream domain (a position behind a leaf node)
//   TESKALO_NET_TAKEOVER=ID        the 16 hex digits of the station whose
//                                  position name this station takes over
// Secrets (passwords, tokens) never leave this configuration except to the
// server: everything shown goes through Masked(). An nkey seed is not even
// read here: libnats reads its file when it signs the server's challenge.
// An explicit value that is not valid is refused, never bent into shape.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace teskalo {

struct NetConfig {
    bool Enabled = false;
    std::string Url;  // TESKALO_NET as given: secrets inside, never to be shown
    std::string Position;
    int Replicas = 1;
    std::vector<std::string> Urls;     // one per server, secrets inside
    std::vector<std::string> Secrets;  // the passwords and tokens in the URLs
    std::string CredsFile, CaFile, CertFile, KeyFile, Domain;
    std::string NkeyPublic, NkeySeedFile;  // both or neither
    bool PositionFromHost = false;         // true: the link adds a part of the station id
    uint64_t TakeOver = 0;                 // station id whose keys this station may adopt
    // The servers as they may be shown, secrets as "***".
    std::string ShownServers() const;
    // `text` with every secret of the URLs written as "***".
    std::string Masked(std::string text) const;
};

struct NetConfigResult {
    NetConfig Config;
    std::string Error;  // empty when the configuration is usable
};

NetConfigResult ReadNetConfig(const std::function<const char*(const char*)>& getEnv,
                              const std::string& hostName);
NetConfigResult ReadSystemNetConfig();
std::string SystemHostName();
// The default position name: the host name's usable characters, a '-' and
// the first 4 hex digits of the station id, so two stock machines of the same
// host name never share one.
std::string DefaultPosition(const std::string& hostPart, uint64_t stationId);

// True for a public nkey of a user: 56 base32 characters whose prefix byte
// is the user's and whose CRC-16 holds, so a typing error or a seed in its
// place is refused before the server sees it.
bool IsNkeyUserPublic(const std::string& text);

// The key-value bucket of a log: "TESKALO_" and the log name with every byte
// but A-Z a-z 0-9 - written as _XX (and '_' as "__"), so that different log
// names never share a bucket.
std::string BucketName(const std::string& logName);
// The subject talk lines of a log travel on.
std::string TalkSubject(const std::string& logName);

}  // namespace teskalo
