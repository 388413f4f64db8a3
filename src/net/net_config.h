#pragma once
// Where the network is and who this position is, from the environment:
//   TESKALO_NET=nats://HOST:PORT   the server; not set (or empty): no network
//   TESKALO_POSITION=NAME          this position; default the host name with
//                                  every character but A-Z a-z 0-9 - _ left out
//   TESKALO_NET_REPLICAS=N         replicas of a bucket this position creates, 1..5
// An explicit value that is not valid is refused, never bent into shape.

#include <functional>
#include <string>

namespace teskalo {

struct NetConfig {
    bool Enabled = false;
    std::string Url;  // nats://HOST:PORT as given
    std::string Position;
    int Replicas = 1;
};

struct NetConfigResult {
    NetConfig Config;
    std::string Error;  // empty when the configuration is usable
};

NetConfigResult ReadNetConfig(const std::function<const char*(const char*)>& getEnv,
                              const std::string& hostName);
NetConfigResult ReadSystemNetConfig();
std::string SystemHostName();

// The key-value bucket of a log: "TESKALO_" and the log name with every byte
// but A-Z a-z 0-9 - written as _XX (and '_' as "__"), so that different log
// names never share a bucket.
std::string BucketName(const std::string& logName);
// The subject talk lines of a log travel on.
std::string TalkSubject(const std::string& logName);

}  // namespace teskalo
