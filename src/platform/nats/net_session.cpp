#include "platform/nats/net_session.h"

#include <nats/nats.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

namespace teskalo {
namespace {

// How long Close waits for libnats to finish its callbacks.
constexpr auto kCallbackDrain = std::chrono::seconds(5);

// Talk lines are kept this long on the server, so a position that blinked
// off the LAN for a moment still has them confirmed.
constexpr int64_t kTalkMaxAgeNs = 60LL * 1000 * 1000 * 1000;
constexpr int64_t kTalkMaxMsgs = 1000;
constexpr int kWrongLastSequence = 10071;
constexpr int64_t kWatchHeartbeatNs = 3000LL * 1000 * 1000;

bool Contains(const char* text, const char* part) {
    return text && std::strstr(text, part) != nullptr;
}

// The reason as the server gave it: the classes an operator can act on named
// plainly, with the server's own words after them.
std::string Reason(natsStatus s, jsErrCode jerr = static_cast<jsErrCode>(0)) {
    const char* detail = nats_GetLastError(nullptr);
    std::string told = detail && *detail ? std::string(detail) : std::string();
    auto with = [&](const std::string& head) {
        return told.empty() || told == head ? head : head + " (" + told + ")";
    };
    switch (static_cast<int>(jerr)) {
        case JSInsufficientResourcesErr:
        case JSMaximumConsumersLimitErr:
        case JSMaximumStreamsLimitErr:
        case JSMemoryResourcesExceededErr:
        case JSStorageResourcesExceededErr:
        case JSStreamLimitsErr:
        case JSStreamMessageExceedsMaximumErr:
        case JSStreamStoreFailedErr:
            return with("resource limits");
        case JSNotEnabledForAccountErr:
        case JSNotEnabledErr:
            return "JetStream not enabled";
        default:
            break;
    }
    if (s == NATS_NO_RESPONDERS) return "JetStream not enabled";
    if (s == NATS_NOT_PERMITTED || Contains(detail, "Authorization Violation") ||
        Contains(detail, "Permissions Violation")) {
        if (Contains(detail, "Permissions Violation")) return with("permissions violation");
        return with("authorization violation");
    }
    if (Contains(detail, "maximum") || Contains(detail, "insufficient resources"))
        return with("resource limits");
    if (s == NATS_SECURE_CONNECTION_REQUIRED) return with("the server requires TLS");
    return with(natsStatus_GetText(s));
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

    // Set by the error handler: a publish the server refused for want of rights.
    std::atomic<int> PermissionRefusals{0};
    mutable std::mutex ErrMu;
    std::string PermissionText;
    int64_t BucketCreated = 0;  // the stream's creation time as last seen, ns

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
    void EnsureTalkStream();
    std::string Stream() const { return "KV_" + Settings.Bucket; }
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
    static void OnAsyncError(natsConnection*, natsSubscription*, natsStatus err, void* closure);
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
    auto* self = static_cast<Impl*>(closure);
    std::string_view subject = natsMsg_GetSubject(msg);
    const std::string prefix = self->Settings.TalkSubject + ".";
    std::string_view sender;
    if (subject.compare(0, prefix.size(), prefix) == 0) sender = subject.substr(prefix.size());
    const char* data = natsMsg_GetData(msg);
    self->Events.OnTalkFrom(
        sender,
        std::string_view(data ? data : "", static_cast<size_t>(natsMsg_GetDataLength(msg))));
    natsMsg_Destroy(msg);
}

void NetSession::Impl::OnAsyncError(natsConnection* nc, natsSubscription*, natsStatus err,
                                    void* closure) {
    auto* self = static_cast<Impl*>(closure);
    if (err != NATS_NOT_PERMITTED) return;
    const char* text = nullptr;
    natsConnection_GetLastError(nc, &text);
    {
        std::lock_guard lock(self->ErrMu);
        self->PermissionText = text && *text ? text : "";
    }
    ++self->PermissionRefusals;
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
    std::vector<const char*> urls;
    bool secure = !Settings.CaFile.empty() || !Settings.CertFile.empty();
    for (const std::string& u : Settings.Urls) {
        urls.push_back(u.c_str());
        secure = secure || u.compare(0, 6, "tls://") == 0;
    }
    if (urls.empty()) {
        if (s == NATS_OK) s = natsOptions_SetURL(Options, Settings.Url.c_str());
        secure = secure || Settings.Url.compare(0, 6, "tls://") == 0;
    } else if (s == NATS_OK) {
        s = natsOptions_SetServers(Options, urls.data(), static_cast<int>(urls.size()));
    }
    if (s == NATS_OK && secure) s = natsOptions_SetSecure(Options, true);
    if (s == NATS_OK && !Settings.CaFile.empty())
        s = natsOptions_LoadCATrustedCertificates(Options, Settings.CaFile.c_str());
    if (s == NATS_OK && !Settings.CertFile.empty())
        s = natsOptions_LoadCertificatesChain(Options, Settings.CertFile.c_str(),
                                              Settings.KeyFile.c_str());
    if (s == NATS_OK && !Settings.CredsFile.empty())
        s = natsOptions_SetUserCredentialsFromFiles(Options, Settings.CredsFile.c_str(), nullptr);
    if (s == NATS_OK && !Settings.NkeySeedFile.empty())
        s = natsOptions_SetNKeyFromSeed(Options, Settings.NkeyPublic.c_str(),
                                        Settings.NkeySeedFile.c_str());
    if (s == NATS_OK) s = natsOptions_SetErrorHandler(Options, OnAsyncError, this);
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
    if (!Settings.Domain.empty()) jo.Domain = Settings.Domain.c_str();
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
    // The watch notices a lost stream leader (a cluster node gone) by its
    // missing heartbeats and starts again from the last sequence seen: one
    // every three seconds makes that some ten seconds instead of the default's
    // thirty, and costs an idle station little.
    so.Config.Heartbeat = kWatchHeartbeatNs;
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

// The small stream that confirms talk lines; a user without the right to
// create it finds it made by another, or its lines are told not delivered.
void NetSession::Impl::EnsureTalkStream() {
    const std::string name = Settings.Bucket + "_TALK";
    jsStreamInfo* si = nullptr;
    jsErrCode jerr = static_cast<jsErrCode>(0);
    if (js_GetStreamInfo(&si, Js, name.c_str(), nullptr, &jerr) == NATS_OK) {
        jsStreamInfo_Destroy(si);
        return;
    }
    const std::string subject = Settings.TalkSubject + ".*";
    const char* subjects[] = {subject.c_str()};
    jsStreamConfig cfg;
    jsStreamConfig_Init(&cfg);
    cfg.Name = name.c_str();
    cfg.Subjects = subjects;
    cfg.SubjectsLen = 1;
    cfg.MaxAge = kTalkMaxAgeNs;
    cfg.MaxMsgs = kTalkMaxMsgs;
    cfg.Storage = js_MemoryStorage;
    cfg.Replicas = Settings.Replicas;
    si = nullptr;
    if (js_AddStream(&si, Js, &cfg, nullptr, &jerr) == NATS_OK) jsStreamInfo_Destroy(si);
}

std::string NetSession::Impl::StartTalk() {
    EnsureTalkStream();
    const std::string subject = Settings.TalkSubject + ".*";
    natsStatus s = natsConnection_Subscribe(&Talk, Conn, subject.c_str(), OnTalkMessage, this);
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
    const std::string subject = impl_->Settings.TalkSubject + "." + impl_->Settings.TalkFrom;
    jsPubOptions po;
    jsPubOptions_Init(&po);
    po.MaxWait = impl_->Settings.RequestTimeoutMs;
    jsPubAck* ack = nullptr;
    jsErrCode jerr = static_cast<jsErrCode>(0);
    const int refusals = impl_->PermissionRefusals.load();
    natsStatus s = js_Publish(&ack, impl_->Js, subject.c_str(), payload.data(),
                              static_cast<int>(payload.size()), &po, &jerr);
    if (s == NATS_OK) {
        jsPubAck_Destroy(ack);
        return "";
    }
    if (s == NATS_NO_RESPONDERS) {
        impl_->EnsureTalkStream();  // gone with a new store: there next time
        return "no talk stream on the server";
    }
    if (impl_->PermissionRefusals.load() != refusals) {
        std::lock_guard lock(impl_->ErrMu);
        return "permissions violation (" + impl_->PermissionText + ")";
    }
    return Reason(s, jerr);
}

NetWriteResult NetSession::Write(const std::string& key, const std::string& value,
                                 uint64_t expectRevision, const std::string& msgId) {
    NetWriteResult r;
    if (!IsOpen()) {
        r.Error = "not connected";
        return r;
    }
    const std::string subject = impl_->WatchPrefix + key;
    natsMsg* msg = nullptr;
    natsStatus s = natsMsg_Create(&msg, subject.c_str(), nullptr, value.data(),
                                  static_cast<int>(value.size()));
    if (s != NATS_OK) {
        r.Error = Reason(s);
        return r;
    }
    jsPubOptions po;
    jsPubOptions_Init(&po);
    po.MaxWait = impl_->Settings.RequestTimeoutMs;
    po.MsgId = msgId.empty() ? nullptr : msgId.c_str();
    if (expectRevision == 0)
        po.ExpectNoMessage = true;
    else
        po.ExpectLastSubjectSeq = expectRevision;
    const int refusals = impl_->PermissionRefusals.load();
    jsPubAck* ack = nullptr;
    jsErrCode jerr = static_cast<jsErrCode>(0);
    s = js_PublishMsg(&ack, impl_->Js, msg, &po, &jerr);
    natsMsg_Destroy(msg);
    if (s == NATS_OK) {
        r.What = NetWriteResult::Outcome::Stored;
        r.Revision = ack->Sequence;
        jsPubAck_Destroy(ack);
        return r;
    }
    if (static_cast<int>(jerr) == kWrongLastSequence) {
        r.What = NetWriteResult::Outcome::WrongRevision;
        return r;
    }
    if (s == NATS_NO_RESPONDERS) {
        // Nothing stores the bucket's subjects: the stream is gone.
        r.BucketMissing = true;
        r.Error = "bucket " + impl_->Settings.Bucket + " missing";
        return r;
    }
    if (impl_->PermissionRefusals.load() != refusals) {
        std::lock_guard lock(impl_->ErrMu);
        r.Error = "permissions violation (" + impl_->PermissionText + ")";
        return r;
    }
    r.Error = Reason(s, jerr);
    return r;
}

NetLastEntry NetSession::Last(const std::string& key) {
    NetLastEntry e;
    if (!IsOpen()) {
        e.Error = "not connected";
        return e;
    }
    const std::string subject = impl_->WatchPrefix + key;
    natsMsg* msg = nullptr;
    jsErrCode jerr = static_cast<jsErrCode>(0);
    natsStatus s =
        js_GetLastMsg(&msg, impl_->Js, impl_->Stream().c_str(), subject.c_str(), nullptr, &jerr);
    if (s == NATS_NOT_FOUND) return e;
    if (s != NATS_OK) {
        e.Error = Reason(s, jerr);
        return e;
    }
    e.Found = true;
    e.Revision = natsMsg_GetSequence(msg);
    const char* op = nullptr;
    e.Removed = natsMsgHeader_Get(msg, "KV-Operation", &op) == NATS_OK && op &&
                (std::strcmp(op, "DEL") == 0 || std::strcmp(op, "PURGE") == 0);
    const char* data = natsMsg_GetData(msg);
    e.Value.assign(data ? data : "", static_cast<size_t>(natsMsg_GetDataLength(msg)));
    natsMsg_Destroy(msg);
    return e;
}

NetBucketState NetSession::CheckBucket() {
    NetBucketState b;
    if (!IsOpen()) {
        b.Error = "not connected";
        return b;
    }
    const NetSessionSettings& cfg = impl_->Settings;
    jsStreamInfo* si = nullptr;
    jsErrCode jerr = static_cast<jsErrCode>(0);
    natsStatus s = js_GetStreamInfo(&si, impl_->Js, impl_->Stream().c_str(), nullptr, &jerr);
    if (s == NATS_OK) {
        // The same name, a new stream: deleted and made again by another
        // position meanwhile. The watch follows the new one from its start.
        const bool replaced = impl_->BucketCreated != 0 && si->Created != impl_->BucketCreated;
        impl_->BucketCreated = si->Created;
        if (replaced) {
            impl_->DestroySubscription(impl_->Watch);
            b.Error = impl_->StartWatch();
            if (!b.Error.empty()) {
                jsStreamInfo_Destroy(si);
                Close();
                return b;
            }
            b.CreatedAgain = true;
        }
        const jsStreamConfig* c = si->Config;
        if (c->MaxMsgSize >= 0 && c->MaxMsgSize < kBucketMaxValueSize)
            b.Warnings.push_back("bucket values limited to " + std::to_string(c->MaxMsgSize) +
                                 " bytes");
        if (c->MaxAge > 0)
            b.Warnings.push_back("bucket entries expire after " +
                                 std::to_string(c->MaxAge / 1000000000) + " s");
        if (c->Replicas < cfg.Replicas)
            b.Warnings.push_back("bucket has " + std::to_string(c->Replicas) + " replicas, " +
                                 std::to_string(cfg.Replicas) + " asked");
        jsStreamInfo_Destroy(si);
        return b;
    }
    if (s != NATS_NOT_FOUND) {
        b.Error = "bucket " + cfg.Bucket + ": " + Reason(s, jerr);
        return b;
    }
    // Deleted, or a server with a new store: made again at once, and the
    // watch with it (what it held is gone; the positions send theirs again).
    impl_->DestroySubscription(impl_->Watch);
    b.Error = impl_->BindBucket();
    if (b.Error.empty()) b.Error = impl_->StartWatch();
    if (!b.Error.empty()) {
        Close();
        return b;
    }
    impl_->EnsureTalkStream();
    impl_->BucketCreated = 0;  // learnt at the next look
    b.CreatedAgain = true;
    return b;
}

bool NetSession::StoredTime(uint64_t revision, int64_t& serverSeconds) {
    if (!IsOpen()) return false;
    natsMsg* msg = nullptr;
    jsErrCode jerr = static_cast<jsErrCode>(0);
    if (js_GetMsg(&msg, impl_->Js, impl_->Stream().c_str(), revision, nullptr, &jerr) != NATS_OK)
        return false;
    serverSeconds = natsMsg_GetTime(msg) / 1000000000;
    natsMsg_Destroy(msg);
    return serverSeconds > 0;
}

std::string NetSession::Recheck() {
    return CheckBucket().Error;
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
