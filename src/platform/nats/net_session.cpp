#include "platform/nats/net_session.h"

#include <nats/nats.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

namespace teskalo {
namespace {

// How long Close waits for libnats to finish its callbacks.
constexpr auto kCallbackDrain = std::chrono::seconds(5);

std::string Reason(natsStatus s) {
    return natsStatus_GetText(s);
}

}  // namespace

struct NetSession::Impl {
    Impl(NetSessionSettings s, NetSessionEvents& e)
        : Settings(std::move(s)), Events(e), WatchPrefix("$KV." + Settings.Bucket + ".") {}

    NetSessionSettings Settings;
    NetSessionEvents& Events;
    const std::string WatchPrefix;

    natsOptions* Options = nullptr;
    natsConnection* Conn = nullptr;
    jsCtx* Js = nullptr;
    kvStore* Kv = nullptr;
    natsSubscription* Watch = nullptr;
    natsSubscription* Talk = nullptr;

    // What Close waits for: subscriptions whose handler may still run, and the
    // connection's closed callback.
    std::mutex Mu;
    std::condition_variable Cv;
    int LiveSubscriptions = 0;
    bool ConnectionClosed = true;

    std::string Connect();
    std::string BindBucket();
    std::string StartWatch();
    std::string StartTalk();
    bool Track(natsSubscription* sub);
    void DestroySubscription(natsSubscription*& sub);
    bool WaitUntil(const std::function<bool()>& done);
    // False when a callback may still come: the caller must then keep Impl alive.
    bool CloseAll();

    static void OnWatchMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure);
    static void OnTalkMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure);
    static void OnDisconnected(natsConnection*, void* closure);
    static void OnReconnected(natsConnection*, void* closure);
    static void OnClosed(natsConnection*, void* closure);
    static void OnSubscriptionComplete(void* closure);
};

void NetSession::Impl::OnWatchMessage(natsConnection*, natsSubscription*, natsMsg* msg,
                                      void* closure) {
    auto* self = static_cast<Impl*>(closure);
    std::string_view key = natsMsg_GetSubject(msg);
    if (key.compare(0, self->WatchPrefix.size(), self->WatchPrefix) == 0)
        key.remove_prefix(self->WatchPrefix.size());
    const char* op = nullptr;
    bool removed = natsMsgHeader_Get(msg, "KV-Operation", &op) == NATS_OK && op &&
                   (std::strcmp(op, "DEL") == 0 || std::strcmp(op, "PURGE") == 0);
    uint64_t sequence = 0;
    jsMsgMetaData* meta = nullptr;
    if (natsMsg_GetMetaData(&meta, msg) == NATS_OK) {
        sequence = meta->Sequence.Stream;
        jsMsgMetaData_Destroy(meta);
    }
    const char* data = natsMsg_GetData(msg);
    std::string_view value(data ? data : "", static_cast<size_t>(natsMsg_GetDataLength(msg)));
    self->Events.OnEntry(key, value, sequence, removed);
    natsMsg_Destroy(msg);
}

void NetSession::Impl::OnTalkMessage(natsConnection*, natsSubscription*, natsMsg* msg,
                                     void* closure) {
    const char* data = natsMsg_GetData(msg);
    static_cast<Impl*>(closure)->Events.OnTalk(
        std::string_view(data ? data : "", static_cast<size_t>(natsMsg_GetDataLength(msg))));
    natsMsg_Destroy(msg);
}

void NetSession::Impl::OnDisconnected(natsConnection*, void* closure) {
    static_cast<Impl*>(closure)->Events.OnConnection(false);
}

void NetSession::Impl::OnReconnected(natsConnection*, void* closure) {
    static_cast<Impl*>(closure)->Events.OnConnection(true);
}

void NetSession::Impl::OnClosed(natsConnection*, void* closure) {
    auto* self = static_cast<Impl*>(closure);
    std::lock_guard lock(self->Mu);
    self->ConnectionClosed = true;
    self->Cv.notify_all();
}

void NetSession::Impl::OnSubscriptionComplete(void* closure) {
    auto* self = static_cast<Impl*>(closure);
    std::lock_guard lock(self->Mu);
    --self->LiveSubscriptions;
    self->Cv.notify_all();
}

std::string NetSession::Impl::Connect() {
    natsStatus s = natsOptions_Create(&Options);
    if (s == NATS_OK) s = natsOptions_SetURL(Options, Settings.Url.c_str());
    if (s == NATS_OK) s = natsOptions_SetName(Options, Settings.ClientName.c_str());
    if (s == NATS_OK) s = natsOptions_SetTimeout(Options, 1000);
    // libnats reconnects for ever, quickly; a dead LAN is noticed after two
    // unanswered pings (about six seconds).
    if (s == NATS_OK) s = natsOptions_SetMaxReconnect(Options, -1);
    if (s == NATS_OK) s = natsOptions_SetReconnectWait(Options, 250);
    if (s == NATS_OK) s = natsOptions_SetPingInterval(Options, 2000);
    if (s == NATS_OK) s = natsOptions_SetMaxPingsOut(Options, 2);
    // A position does not hear its own talk lines.
    if (s == NATS_OK) s = natsOptions_SetNoEcho(Options, true);
    if (s == NATS_OK) s = natsOptions_SetDisconnectedCB(Options, OnDisconnected, this);
    if (s == NATS_OK) s = natsOptions_SetReconnectedCB(Options, OnReconnected, this);
    if (s == NATS_OK) s = natsOptions_SetClosedCB(Options, OnClosed, this);
    if (s != NATS_OK) return Reason(s);
    s = natsConnection_Connect(&Conn, Options);
    if (s != NATS_OK) {
        Conn = nullptr;
        return Reason(s);
    }
    {
        std::lock_guard lock(Mu);
        ConnectionClosed = false;
    }
    jsOptions jo;
    jsOptions_Init(&jo);
    jo.Wait = Settings.RequestTimeoutMs;
    s = natsConnection_JetStream(&Js, Conn, &jo);
    return s == NATS_OK ? "" : Reason(s);
}

std::string NetSession::Impl::BindBucket() {
    if (Kv) kvStore_Destroy(Kv);
    Kv = nullptr;
    natsStatus s = js_KeyValue(&Kv, Js, Settings.Bucket.c_str());
    if (s == NATS_NOT_FOUND) {
        kvConfig cfg;
        kvConfig_Init(&cfg);
        cfg.Bucket = Settings.Bucket.c_str();
        cfg.History = kBucketHistory;
        cfg.Replicas = Settings.Replicas;
        cfg.StorageType = js_FileStorage;
        cfg.MaxValueSize = kBucketMaxValueSize;
        s = js_CreateKeyValue(&Kv, Js, &cfg);
        // Another position may have created it at the same moment.
        if (s != NATS_OK) s = js_KeyValue(&Kv, Js, Settings.Bucket.c_str());
    }
    if (s != NATS_OK) {
        Kv = nullptr;
        return "bucket " + Settings.Bucket + ": " + Reason(s);
    }
    return "";
}

bool NetSession::Impl::Track(natsSubscription* sub) {
    if (natsSubscription_SetOnCompleteCB(sub, OnSubscriptionComplete, this) != NATS_OK)
        return false;
    std::lock_guard lock(Mu);
    ++LiveSubscriptions;
    return true;
}

std::string NetSession::Impl::StartWatch() {
    const std::string stream = "KV_" + Settings.Bucket;
    const std::string subject = WatchPrefix + ">";
    jsSubOptions so;
    jsSubOptions_Init(&so);
    so.Stream = stream.c_str();
    so.Ordered = true;
    so.Config.DeliverPolicy = js_DeliverLastPerSubject;
    jsErrCode jerr = static_cast<jsErrCode>(0);
    natsStatus s =
        js_Subscribe(&Watch, Js, subject.c_str(), OnWatchMessage, this, nullptr, &so, &jerr);
    if (s != NATS_OK) {
        Watch = nullptr;
        return "watch: " + Reason(s);
    }
    if (!Track(Watch)) return "watch: cannot follow the subscription";
    return "";
}

std::string NetSession::Impl::StartTalk() {
    natsStatus s =
        natsConnection_Subscribe(&Talk, Conn, Settings.TalkSubject.c_str(), OnTalkMessage, this);
    if (s != NATS_OK) {
        Talk = nullptr;
        return "talk: " + Reason(s);
    }
    if (!Track(Talk)) return "talk: cannot follow the subscription";
    // A round trip, so that the server knows the subscription before the
    // position counts as up: a line sent to it right away is not lost.
    s = natsConnection_FlushTimeout(Conn, Settings.RequestTimeoutMs);
    return s == NATS_OK ? "" : "talk: " + Reason(s);
}

bool NetSession::Impl::WaitUntil(const std::function<bool()>& done) {
    std::unique_lock lock(Mu);
    return Cv.wait_for(lock, kCallbackDrain, done);
}

void NetSession::Impl::DestroySubscription(natsSubscription*& sub) {
    if (sub) natsSubscription_Destroy(sub);
    sub = nullptr;
}

bool NetSession::Impl::CloseAll() {
    DestroySubscription(Watch);
    DestroySubscription(Talk);
    bool drained = WaitUntil([this] { return LiveSubscriptions == 0; });
    if (Kv) kvStore_Destroy(Kv);
    Kv = nullptr;
    if (Js) jsCtx_Destroy(Js);
    Js = nullptr;
    if (Conn) {
        natsConnection_Close(Conn);
        drained = WaitUntil([this] { return ConnectionClosed; }) && drained;
        natsConnection_Destroy(Conn);
        Conn = nullptr;
    }
    if (Options) natsOptions_Destroy(Options);
    Options = nullptr;
    return drained;
}

NetSession::NetSession(NetSessionSettings settings, NetSessionEvents& events)
    : impl_(std::make_unique<Impl>(std::move(settings), events)) {}

NetSession::~NetSession() {
    Close();
}

std::string NetSession::Open() {
    Close();
    std::string error = impl_->Connect();
    if (error.empty()) error = impl_->BindBucket();
    if (error.empty()) error = impl_->StartWatch();
    if (error.empty()) error = impl_->StartTalk();
    if (!error.empty()) Close();
    return error;
}

bool NetSession::IsOpen() const {
    return impl_ && impl_->Watch != nullptr && impl_->Talk != nullptr;
}

bool NetSession::Connected() const {
    return IsOpen() && natsConnection_Status(impl_->Conn) == NATS_CONN_STATUS_CONNECTED;
}

std::string NetSession::Put(const std::string& key, const std::string& value) {
    if (!IsOpen()) return "not connected";
    uint64_t revision = 0;
    natsStatus s = kvStore_Put(&revision, impl_->Kv, key.c_str(), value.data(),
                               static_cast<int>(value.size()));
    return s == NATS_OK ? "" : Reason(s);
}

std::string NetSession::PublishTalk(const std::string& payload) {
    if (!IsOpen()) return "not connected";
    natsStatus s = natsConnection_Publish(impl_->Conn, impl_->Settings.TalkSubject.c_str(),
                                          payload.data(), static_cast<int>(payload.size()));
    return s == NATS_OK ? "" : Reason(s);
}

std::string NetSession::Recheck() {
    if (!IsOpen()) return "not connected";
    kvStore* probe = nullptr;
    natsStatus s = js_KeyValue(&probe, impl_->Js, impl_->Settings.Bucket.c_str());
    if (s == NATS_OK) {
        kvStore_Destroy(probe);
        return "";
    }
    if (s != NATS_NOT_FOUND) return "bucket " + impl_->Settings.Bucket + ": " + Reason(s);
    // A server with a new store: what the others did before is gone with it.
    impl_->DestroySubscription(impl_->Watch);
    std::string error = impl_->BindBucket();
    if (error.empty()) error = impl_->StartWatch();
    if (!error.empty()) Close();
    return error;
}

void NetSession::Close() {
    if (!impl_) return;
    if (!impl_->CloseAll()) {
        // libnats did not finish its callbacks in time; they point at Impl, so
        // it stays (a small leak) rather than be freed under them.
        NetSessionSettings settings = impl_->Settings;
        NetSessionEvents& events = impl_->Events;
        (void)impl_.release();
        impl_ = std::make_unique<Impl>(std::move(settings), events);
    }
}

}  // namespace teskalo
