// The entry point of teskalo-nats.so: the libnats session behind the
// interface the program knows (net_sessions.h).

#include "platform/nats/net_session.h"
#include "platform/nats/net_sessions.h"

namespace teskalo {
namespace {

class ModuleSession final : public NetSessionPort {
  public:
    ModuleSession(const NetSessionSettings& settings, NetSessionEvents& events)
        : session_(settings, events) {}
    std::string Open() override { return session_.Open(); }
    bool IsOpen() const override { return session_.IsOpen(); }
    bool Connected() const override { return session_.Connected(); }
    std::string Put(const std::string& key, const std::string& value) override {
        return session_.Put(key, value);
    }
    std::string PublishTalk(const std::string& payload) override {
        return session_.PublishTalk(payload);
    }
    NetWriteResult Write(const std::string& key, const std::string& value, uint64_t expectRevision,
                         const std::string& msgId) override {
        return session_.Write(key, value, expectRevision, msgId);
    }
    NetLastEntry Last(const std::string& key) override { return session_.Last(key); }
    NetBucketState CheckBucket() override { return session_.CheckBucket(); }
    bool StoredTime(uint64_t revision, int64_t& serverSeconds) override {
        return session_.StoredTime(revision, serverSeconds);
    }
    std::string Recheck() override { return session_.Recheck(); }
    void Close() override { session_.Close(); }

  private:
    NetSession session_;
};

class ModuleSessions final : public NetSessions {
  public:
    std::unique_ptr<NetSessionPort> Make(const NetSessionSettings& settings,
                                         NetSessionEvents& events) override {
        return std::make_unique<ModuleSession>(settings, events);
    }
};

}  // namespace
}  // namespace teskalo

extern "C" __attribute__((visibility("default"))) teskalo::NetSessions* teskalo_net_sessions_v1() {
    // Stateless, and the module is never unloaded: one for the whole run.
    static teskalo::ModuleSessions sessions;
    return &sessions;
}
