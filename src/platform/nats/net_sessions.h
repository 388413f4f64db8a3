#pragma once
// The libnats session as the program reaches it: through the module
// teskalo-nats.so, which alone links libnats (and with it OpenSSL), opened
// when TESKALO_NET asks for a network. The object behind NetSessionPort is
// the NetSession of that module; the contract is that class's.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/nats/net_session.h"

namespace teskalo {

class NetSessionPort {
  public:
    virtual ~NetSessionPort() = default;
    virtual std::string Open() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool Connected() const = 0;
    virtual std::string Put(const std::string& key, const std::string& value) = 0;
    virtual std::string PublishTalk(const std::string& payload) = 0;
    virtual NetWriteResult Write(const std::string& key, const std::string& value,
                                 uint64_t expectRevision, const std::string& msgId) = 0;
    virtual NetLastEntry Last(const std::string& key) = 0;
    virtual NetBucketState CheckBucket() = 0;
    virtual bool StoredTime(uint64_t revision, int64_t& serverSeconds) = 0;
    virtual std::string Recheck() = 0;
    virtual void Close() = 0;
};

// Makes sessions; it has no state of its own and lives as long as the
// program (the module is never closed).
class NetSessions {
  public:
    virtual ~NetSessions() = default;
    virtual std::unique_ptr<NetSessionPort> Make(const NetSessionSettings& settings,
                                                 NetSessionEvents& events) = 0;
};

// The module's entry point; the version in the name changes with these interfaces.
inline constexpr char kNatsModuleFile[] = "teskalo-nats.so";
inline constexpr char kNatsModuleEntry[] = "teskalo_net_sessions_v1";
using NatsModuleEntry = NetSessions* (*)();

struct NetSessionsLoad {
    NetSessions* Sessions = nullptr;  // null when the module could not be loaded
    std::string Error;                // then why, the dynamic loader's text
};

// Opens the module (see platform/plugins/module_loader.h).
NetSessionsLoad LoadNetSessions();

}  // namespace teskalo
