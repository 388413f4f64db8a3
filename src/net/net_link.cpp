#include "net/net_link.h"

#include <pthread.h>

#include <ctime>
#include <random>
#include <stdexcept>
#include <utility>

#include "net/net_cache.h"
#include "platform/files/runtime_error.h"

namespace teskalo {
namespace {

constexpr size_t kSendBatch = 64;
constexpr int kFirstRetryMs = 250, kLastRetryMs = 4000;
// A burst of contacts (a catch-up after a restart) rewrites the cache once a second at most.
constexpr auto kCacheDelay = std::chrono::seconds(1);
constexpr auto kIdleWait = std::chrono::seconds(30);
constexpr size_t kShownKey = 24;

uint64_t NewStationId() {
    std::random_device rd;
    uint64_t id = 0;
    while (id == 0) id = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    return id;
}

int64_t SystemSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::string FailureMessage(const RuntimeError& e) {
    return "NET: cannot " + e.Operation() + " " + e.File() + ": " + e.Reason();
}

// A received number as the value may carry it: printable ASCII, cut to size.
std::string PrintableRcvd(std::string text) {
    text = text.substr(0, kRcvdMax);
    for (char& c : text)
        if (c < ' ' || c > '~') c = '?';
    return text;
}

}  // namespace

NetLink::NetLink(const Files& disk, NetLinkSettings settings)
    : disk_(disk),
      position_(settings.Net.Position),
      cacheName_(settings.LogName + ".NET"),
      nowSeconds_(settings.NowSeconds ? std::move(settings.NowSeconds) : SystemSeconds),
      sessionSettings_{settings.Net.Url, BucketName(settings.LogName),
                       TalkSubject(settings.LogName), "teskalo " + settings.Net.Position,
                       settings.Net.Replicas},
      news_(settings.News),
      outbox_(disk, settings.LogName + ".OUT"),
      retryMs_(kFirstRetryMs) {
    NetCacheContents cache = LoadNetCache(disk_, cacheName_, position_);
    inbox_.Messages = std::move(cache.Messages);
    for (std::string& m : outbox_.Load()) inbox_.Messages.push_back(std::move(m));
    id_ = cache.Id ? *cache.Id : NewStationId();
    cacheValues_ = std::move(cache.Values);
    view_ = std::move(cache.Contacts);
    // The id must outlive a crash before the first contact arrives; when the
    // disk refuses it now, the thread tries again as for any cache write.
    if (!cache.Id) {
        try {
            SaveNetCache(disk_, cacheName_, id_, cacheValues_);
        } catch (const RuntimeError& e) {
            Message(FailureMessage(e));
            cacheFailing_ = cacheDirty_ = true;
        }
    }
    state_.Outbox = outbox_.Size();
    state_.Others = view_.size();
    thread_ = std::thread([this] { Run(); });
    pthread_setname_np(thread_.native_handle(), "net");
}

NetLink::~NetLink() {
    {
        std::lock_guard lock(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void NetLink::Publish(int band, int number, const NetRecord& record, const NetExtras& extras) {
    if (band < 1 || band > kBandCount || number < 1 || number > kNetNumberMax)
        throw std::invalid_argument("NetLink::Publish: band or number out of range");
    NetValue value;
    value.Id = id_;
    value.StoredAt = nowSeconds_();
    value.Record = record;
    value.Extras = {PrintableRcvd(extras.Rcvd), extras.FreqHz};
    // Kept when the write fails: it counts as waiting, and the link thread
    // tries the write again in its rounds.
    struct Wake {
        NetLink& link;
        ~Wake() {
            {
                std::lock_guard lock(link.mu_);  // so the link thread cannot miss the wake-up
            }
            link.cv_.notify_one();
            link.state_.Outbox = link.outbox_.Size();
        }
    } wake{*this};
    outbox_.Append({FormatNetKey({position_, band, number}), FormatNetValue(value)});
}

void NetLink::FlushOutbox() {
    outbox_.Flush();
    { std::lock_guard lock(mu_); }
    cv_.notify_one();
}

bool NetLink::Talk(const std::string& text) {
    std::string payload = FormatNetTalk({position_, id_, text.substr(0, kTalkTextMax)});
    {
        std::lock_guard lock(mu_);
        if (!linkUp_) return false;
        talkOut_.push_back(std::move(payload));
    }
    cv_.notify_one();
    return true;
}

NetUpdate NetLink::Poll() {
    std::unique_lock lock(mu_, std::try_to_lock);
    if (!lock.owns_lock()) return {};
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    NetUpdate update = std::exchange(inbox_, NetUpdate{});
    NetState next = state_;
    next.Up = linkUp_;
    next.LastError = lastError_;
    lock.unlock();

    for (const NetContact& c : update.Contacts) view_[FormatNetKey(c.Key)] = c;
    for (const NetKey& k : update.Removed) view_.erase(FormatNetKey(k));
    next.Outbox = outbox_.Size();
    next.Others = view_.size();
    update.StateChanged = !(next == state_);
    state_ = std::move(next);
    return update;
}

std::vector<NetContact> NetLink::OtherContacts(int band) const {
    std::vector<NetContact> found;
    for (const auto& [key, c] : view_)
        if (c.Key.Band == band) found.push_back(c);
    return found;
}

// Link thread.

void NetLink::Run() {
    NetSession session(sessionSettings_, *this);
    try {
        for (;;) {
            bool recheck = false;
            {
                std::lock_guard lock(mu_);
                if (stop_) break;
                recheck = std::exchange(recheck_, false);
            }
            if (!session.IsOpen()) {
                if (!OpenSession(session)) {
                    WaitForWork(true);
                    continue;
                }
            } else if (recheck) {
                std::string error = session.Recheck();
                if (!error.empty()) {
                    SetLink(false, error);
                    {
                        std::lock_guard lock(mu_);
                        recheck_ = session.IsOpen();  // closed: the next round opens anew
                    }
                    WaitForWork(true);
                    continue;
                }
                if (session.Connected()) SetLink(true, "");
            }
            bool sent = SendTalk(session) && SendOutbox(session);
            WriteCache(true);
            WaitForWork(!sent);
        }
    } catch (...) {
        std::lock_guard lock(mu_);
        failure_ = std::current_exception();
    }
    session.Close();
    try {
        WriteCache(false);
    } catch (...) {
        std::lock_guard lock(mu_);
        if (!failure_) failure_ = std::current_exception();
    }
}

bool NetLink::OpenSession(NetSession& session) {
    std::string error = session.Open();
    if (!error.empty()) {
        SetLink(false, error);
        return false;
    }
    {
        std::lock_guard lock(mu_);
        recheck_ = false;
    }
    SetLink(true, "");
    return true;
}

bool NetLink::SendTalk(NetSession& session) {
    std::deque<std::string> lines;
    {
        std::lock_guard lock(mu_);
        lines.swap(talkOut_);
    }
    for (const std::string& payload : lines) {
        std::string error = session.PublishTalk(payload);
        if (!error.empty()) {
            std::lock_guard lock(mu_);
            Message("NET: talk line not sent: " + error);
        }
    }
    return true;
}

bool NetLink::SendOutbox(NetSession& session) {
    if (outbox_.FlushDue() &&
        !FileWrite(outboxFailing_, outbox_.FileName(), [&] { outbox_.Flush(); }))
        return false;
    // While libnats reconnects, the reconnect callback wakes the thread.
    if (!session.Connected()) return true;
    for (;;) {
        std::vector<NetEntry> batch = outbox_.Front(kSendBatch);
        if (batch.empty()) return true;
        size_t sent = 0;
        std::string error;
        for (const NetEntry& e : batch) {
            error = session.Put(e.Key, e.Value);
            if (!error.empty()) break;
            ++sent;
        }
        // What the server confirmed is dropped even when the file cannot be
        // rewritten; only the file is behind, and the next round writes it.
        if (!FileWrite(outboxFailing_, outbox_.FileName(), [&] { outbox_.RemoveFront(sent); }))
            return false;
        if (!error.empty()) {
            SetLink(false, "send: " + error);
            return false;
        }
        SetLink(true, "");
        std::lock_guard lock(mu_);
        if (stop_) return true;
    }
}

void NetLink::WaitForWork(bool backoff) {
    std::unique_lock lock(mu_);
    auto until = std::chrono::steady_clock::now() +
                 (backoff ? std::chrono::milliseconds(retryMs_)
                          : std::chrono::duration_cast<std::chrono::milliseconds>(kIdleWait));
    if (cacheDirty_) until = std::min(until, lastCacheWrite_ + kCacheDelay);
    cv_.wait_until(lock, until, [&] {
        if (stop_) return true;
        if (cacheDirty_ && std::chrono::steady_clock::now() >= lastCacheWrite_ + kCacheDelay)
            return true;
        if (backoff) return false;
        return recheck_ || !talkOut_.empty() || (linkUp_ && outbox_.Sendable() > 0);
    });
}

void NetLink::WriteCache(bool onlyWhenDue) {
    std::map<std::string, std::string> values;
    {
        std::lock_guard lock(mu_);
        auto now = std::chrono::steady_clock::now();
        if (!cacheDirty_ || (onlyWhenDue && now < lastCacheWrite_ + kCacheDelay)) return;
        values = cacheValues_;
        cacheDirty_ = false;
        lastCacheWrite_ = now;
    }
    if (!FileWrite(cacheFailing_, cacheName_,
                   [&] { SaveNetCache(disk_, cacheName_, id_, values); })) {
        std::lock_guard lock(mu_);
        cacheDirty_ = true;  // again in a second, with what has come meanwhile
    }
}

template <typename Write>
bool NetLink::FileWrite(bool& failing, const std::string& name, Write write) {
    try {
        write();
    } catch (const RuntimeError& e) {
        std::lock_guard lock(mu_);
        if (!std::exchange(failing, true)) Message(FailureMessage(e));
        return false;
    }
    std::lock_guard lock(mu_);
    if (std::exchange(failing, false)) Message("NET: " + name + " written again");
    return true;
}

void NetLink::SetLink(bool up, const std::string& error) {
    TellAfter tell{news_};
    std::lock_guard lock(mu_);
    linkUp_ = up;
    if (!error.empty()) lastError_ = EscapeForDisplay(error, 60);
    retryMs_ = up ? kFirstRetryMs : std::min(retryMs_ * 2, kLastRetryMs);
}

// libnats threads.

void NetLink::OnEntry(std::string_view key, std::string_view value, uint64_t sequence,
                      bool removed) {
    TellAfter tell{news_};
    NetContact contact;
    std::string error = DecodeNetContact(key, value, contact);
    auto parsedKey = ParseNetKey(key);
    std::lock_guard lock(mu_);
    if (!parsedKey) {
        ReportOnce(sequence, "NET: skipped key \"" + EscapeForDisplay(key, kShownKey) +
                                 "\": not POSITION.BAND.NUMBER");
        return;
    }
    if (parsedKey->Position == position_) {
        // Our own contacts come back from the watch; another id means a
        // second station logs under this position's name.
        if (!removed && error.empty() && contact.Value.Id != id_) ReportCollision(contact.Value.Id);
        return;
    }
    if (removed) {
        if (cacheValues_.erase(std::string(key)) > 0) {
            inbox_.Removed.push_back(*parsedKey);
            cacheDirty_ = true;
            cv_.notify_one();
        }
        return;
    }
    if (!error.empty()) {
        ReportOnce(sequence, "NET: skipped " + EscapeForDisplay(key, kShownKey) + ": " + error);
        return;
    }
    cacheValues_[std::string(key)] = std::string(value);
    inbox_.Contacts.push_back(std::move(contact));
    cacheDirty_ = true;
    cv_.notify_one();
}

void NetLink::OnTalk(std::string_view payload) {
    TellAfter tell{news_};
    NetTalk talk;
    std::string error = ParseNetTalk(payload, talk);
    std::lock_guard lock(mu_);
    if (!error.empty()) {
        Message("NET: talk line skipped: " + error);
        return;
    }
    if (talk.From == position_) {
        if (talk.Id != id_) ReportCollision(talk.Id);
        return;
    }
    inbox_.Talk.push_back(std::move(talk));
}

void NetLink::OnConnection(bool up) {
    TellAfter tell{news_};
    std::lock_guard lock(mu_);
    if (up) {
        recheck_ = true;
    } else {
        linkUp_ = false;
        lastError_ = "connection lost";
    }
    cv_.notify_one();
}

void NetLink::Message(std::string text) {
    inbox_.Messages.push_back(std::move(text));
}

void NetLink::ReportOnce(uint64_t sequence, std::string text) {
    if (sequence != 0 && !reportedSequences_.insert(sequence).second) return;
    Message(std::move(text));
}

void NetLink::ReportCollision(uint64_t id) {
    if (!reportedCollisions_.insert(id).second) return;
    Message("NET: position " + position_ + " is also used by another station");
}

}  // namespace teskalo
