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
// While idle the thread still looks at the bucket every other second, counted
// from the last look (work that wakes it earlier does not push the look
// back): every position looks within two seconds of a deletion, so the bucket
// is back with every contact well within five, and an idle station wakes
// little (each look is a round trip that wakes libnats's threads too).
constexpr auto kIdleWait = std::chrono::seconds(2);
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

constexpr auto kBucketCheckEvery = std::chrono::seconds(2);
constexpr auto kClockCheckEvery = std::chrono::seconds(60);
constexpr int64_t kClockSkewMax = 10;  // seconds
constexpr int kOwnedWriteTries = 4;
constexpr size_t kShownError = 60;

// Two values of one contact say the same when record and extras agree; the
// store time and the writer's id do not count.
bool SameContact(const std::string& a, const std::string& b) {
    NetValue x, y;
    if (!ParseNetValue(a, x).empty() || !ParseNetValue(b, y).empty()) return a == b;
    return x.Record == y.Record && x.Extras.Rcvd == y.Extras.Rcvd &&
           x.Extras.FreqHz == y.Extras.FreqHz;
}

// The message id of one write: the same for a resend of the same value at
// the same revision, so the server drops the copy; a new one for anything else.
std::string MessageId(const std::string& key, const std::string& value, uint64_t revision) {
    uint64_t h = 14695981039346656037ULL;
    auto mix = [&](std::string_view text) {
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
        h = (h ^ 0xff) * 1099511628211ULL;
    };
    mix(key);
    mix(value);
    mix(std::to_string(revision));
    return key + "@" + std::to_string(revision) + "#" + HexId(h);
}

// A received number as the value may carry it: printable ASCII, cut to size.
std::string PrintableRcvd(std::string text) {
    text = text.substr(0, kRcvdMax);
    for (char& c : text)
        if (c < ' ' || c > '~') c = '?';
    return text;
}

NetSessions& Required(NetSessions* sessions) {
    if (!sessions) throw std::invalid_argument("NetLink: no session maker");
    return *sessions;
}

}  // namespace

NetLink::NetLink(const Files& disk, NetLinkSettings settings)
    : disk_(disk),
      net_(settings.Net),
      cacheName_(settings.LogName + ".NET"),
      nowSeconds_(settings.NowSeconds ? std::move(settings.NowSeconds) : SystemSeconds),
      news_(settings.News),
      sessions_(Required(settings.Sessions)),
      outbox_(disk, settings.LogName + ".OUT"),
      clockSeconds_(settings.ClockSeconds ? std::move(settings.ClockSeconds) : SystemSeconds),
      retryMs_(kFirstRetryMs) {
    // No position name has an empty name: nothing is left out before the id is known.
    NetCacheContents cache = LoadNetCache(disk_, cacheName_, "");
    inbox_.Messages = std::move(cache.Messages);
    id_ = cache.Id ? *cache.Id : NewStationId();
    position_ = net_.PositionFromHost ? DefaultPosition(net_.Position, id_) : net_.Position;
    sessionSettings_ = {net_.Url,
                        BucketName(settings.LogName),
                        TalkSubject(settings.LogName),
                        "teskalo " + position_,
                        net_.Replicas,
                        2000,
                        net_.Urls,
                        net_.CredsFile,
                        net_.CaFile,
                        net_.CertFile,
                        net_.KeyFile,
                        net_.Domain,
                        position_,
                        net_.NkeyPublic,
                        net_.NkeySeedFile};
    for (auto it = cache.Contacts.begin(); it != cache.Contacts.end();) {
        if (it->second.Key.Position == position_) {
            cache.Values.erase(it->first);
            it = cache.Contacts.erase(it);
        } else {
            ++it;
        }
    }
    for (std::string& m : outbox_.Load()) inbox_.Messages.push_back(std::move(m));
    cacheValues_ = std::move(cache.Values);
    view_ = std::move(cache.Contacts);
    const int64_t now = nowSeconds_();
    for (const NetOwnContact& c : settings.OwnContacts) {
        if (c.Band < 1 || c.Band > kBandCount || c.Number < 1 || c.Number > kNetNumberMax) continue;
        NetValue value{id_, now, c.Record, {PrintableRcvd(c.Extras.Rcvd), c.Extras.FreqHz}};
        own_[FormatNetKey({position_, c.Band, c.Number})] = FormatNetValue(value);
    }
    // What waits in the outbox is newer than the band logs only by its store time.
    for (const NetEntry& e : outbox_.Front(outbox_.Size())) own_[e.Key] = e.Value;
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
    NetEntry entry{FormatNetKey({position_, band, number}), FormatNetValue(value)};
    {
        std::lock_guard lock(mu_);
        own_[entry.Key] = entry.Value;
    }
    outbox_.Append(entry);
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
    next.Stopped = stopped_;
    next.BucketWarnings = bucketWarnings_;
    next.ClockWarning = clockWarning_;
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
    const std::unique_ptr<NetSessionPort> made = sessions_.Make(sessionSettings_, *this);
    NetSessionPort& session = *made;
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
            } else if (recheck || session.Connected()) {
                // After a reconnect at once, else every other second: a bucket
                // deleted under running positions is made again within two.
                CheckBucket(session, recheck);
                if (!session.IsOpen()) {
                    WaitForWork(true);
                    continue;
                }
                if (recheck && session.Connected()) SetLink(true, "");
            }
            bool sent = SendTalk(session) && SendOutbox(session) && Reassert(session);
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

bool NetLink::OpenSession(NetSessionPort& session) {
    {
        // Before the watch starts: what it brings of this position's keys counts.
        std::lock_guard lock(mu_);
        seenOwn_.clear();
    }
    std::string error = session.Open();
    if (!error.empty()) {
        SetLink(false, error);
        return false;
    }
    {
        std::lock_guard lock(mu_);
        recheck_ = false;
        reassertDue_ = true;  // every link start compares the band logs with the bucket
    }
    ownRevision_.clear();
    lastBucketCheck_ = {};
    CheckBucket(session, true);
    if (!session.IsOpen()) return false;
    SetLink(true, "");
    return true;
}

void NetLink::CheckBucket(NetSessionPort& session, bool now) {
    const auto at = std::chrono::steady_clock::now();
    if (!now && at < lastBucketCheck_ + kBucketCheckEvery) return;
    lastBucketCheck_ = at;
    NetBucketState b = session.CheckBucket();
    if (!b.Error.empty()) {
        SetLink(false, b.Error);
        std::lock_guard lock(mu_);
        recheck_ = session.IsOpen();  // closed: the next round opens anew
        return;
    }
    if (b.CreatedAgain) {
        // What the server held is gone: every revision this station knew with it.
        ownRevision_.clear();
        std::lock_guard lock(mu_);
        seenOwn_.clear();
        reassertDue_ = true;
        Message("NET: bucket made again, this position's contacts sent again");
    }
    std::lock_guard lock(mu_);
    if (b.Warnings != bucketWarnings_)
        for (const std::string& w : b.Warnings) Message("NET: " + w);
    bucketWarnings_ = std::move(b.Warnings);
}

bool NetLink::Publishing() {
    std::lock_guard lock(mu_);
    return stopped_.empty();
}

void NetLink::StopPublishing(const std::string& key, uint64_t owner) {
    std::lock_guard lock(mu_);
    if (!stopped_.empty()) return;
    const std::string other = HexId(owner);
    stopped_ = "position " + position_ + " belongs to station " + other + " (key " + key + ")";
    inbox_.StoppedBox = {
        "Position " + position_ + " is used by another station,",
        "station " + other + " (this one is " + HexId(id_) + ").",
        "This position's contacts are NOT sent; they wait in " + outbox_.FileName() + ".",
        "Quit and start again with another TESKALO_POSITION, or,",
        "to take the name over from that station (its contacts stay",
        "as they are), with TESKALO_NET_TAKEOVER=" + other + ".",
    };
    Message("NET: publishing stopped: " + stopped_);
}

NetLink::Sent NetLink::SendOwned(NetSessionPort& session, const std::string& key,
                                 const std::string& value, std::string& error) {
    for (int attempt = 0; attempt < kOwnedWriteTries; ++attempt) {
        auto known = ownRevision_.find(key);
        const uint64_t expect = known == ownRevision_.end() ? 0 : known->second;
        NetWriteResult w = session.Write(key, value, expect, MessageId(key, value, expect));
        if (w.What == NetWriteResult::Outcome::Stored) {
            ownRevision_[key] = w.Revision;
            CheckClock(session, w.Revision);
            return Sent::Done;
        }
        if (w.What == NetWriteResult::Outcome::Failed) {
            error = w.Error;
            if (w.BucketMissing) lastBucketCheck_ = {};  // looked at in this round
            return Sent::Failed;
        }
        // The key is not at the revision this station knows: whose is it now?
        NetLastEntry last = session.Last(key);
        if (!last.Error.empty()) {
            error = last.Error;
            return Sent::Failed;
        }
        if (!last.Found) {
            ownRevision_.erase(key);
            continue;
        }
        NetValue there;
        const bool parsed = !last.Removed && ParseNetValue(last.Value, there).empty();
        if (parsed && there.Id != id_) {
            // Taken over: the old station's contacts stay as they are; one
            // that differs from this station's is its own, never overwritten.
            if (net_.TakeOver == 0 || there.Id != net_.TakeOver ||
                !SameContact(last.Value, value)) {
                StopPublishing(key, there.Id);
                return Sent::Conflict;
            }
        }
        ownRevision_[key] = last.Revision;
        // Deleted by hand, or not a value at all: written again over it.
        if (parsed && SameContact(last.Value, value)) return Sent::Done;
    }
    error = "key " + key + " keeps changing";
    return Sent::Failed;
}

// This position's contacts compared with what the watch showed of its keys;
// every one missing or different goes through the ownership rule again.
bool NetLink::Reassert(NetSessionPort& session) {
    if (!session.Connected() || !Publishing()) return true;
    {
        std::lock_guard lock(mu_);
        if (std::exchange(reassertDue_, false)) {
            reassertQueue_.clear();
            for (const auto& [key, value] : own_) reassertQueue_.push_back(key);
        }
    }
    while (!reassertQueue_.empty()) {
        const std::string key = reassertQueue_.front();
        std::string value;
        bool same = false;
        {
            std::lock_guard lock(mu_);
            if (stop_) return true;
            value = own_[key];
            auto seen = seenOwn_.find(key);
            NetValue there;
            if (seen != seenOwn_.end() && ParseNetValue(seen->second.second, there).empty() &&
                there.Id == id_ && SameContact(seen->second.second, value)) {
                same = true;
                ownRevision_[key] = std::max(ownRevision_[key], seen->second.first);
            }
        }
        std::string error;
        Sent sent = same ? Sent::Done : SendOwned(session, key, value, error);
        if (sent == Sent::Conflict) return true;
        if (sent == Sent::Failed) {
            SetLink(false, "send: " + error);
            return false;
        }
        reassertQueue_.pop_front();
    }
    return true;
}

void NetLink::CheckClock(NetSessionPort& session, uint64_t revision) {
    const auto at = std::chrono::steady_clock::now();
    if (lastClockCheck_ != std::chrono::steady_clock::time_point{} &&
        at < lastClockCheck_ + kClockCheckEvery)
        return;
    lastClockCheck_ = at;
    int64_t server = 0;
    if (!session.StoredTime(revision, server)) return;
    const int64_t off = clockSeconds_() - server;
    std::string warning;
    if (off > kClockSkewMax || off < -kClockSkewMax)
        warning = "this clock is " + std::to_string(off < 0 ? -off : off) + " s " +
                  (off < 0 ? "behind" : "ahead of") + " the server's";
    std::lock_guard lock(mu_);
    if (!warning.empty() && warning != clockWarning_) Message("NET: " + warning);
    clockWarning_ = warning;
}

bool NetLink::SendTalk(NetSessionPort& session) {
    std::deque<std::string> lines;
    {
        std::lock_guard lock(mu_);
        lines.swap(talkOut_);
    }
    for (const std::string& payload : lines) {
        std::string error = session.PublishTalk(payload);
        if (!error.empty()) {
            std::lock_guard lock(mu_);
            Message("NET: talk line not delivered: " +
                    EscapeForDisplay(net_.Masked(error), kShownError));
        }
    }
    return true;
}

bool NetLink::SendOutbox(NetSessionPort& session) {
    if (outbox_.FlushDue() &&
        !FileWrite(outboxFailing_, outbox_.FileName(), [&] { outbox_.Flush(); }))
        return false;
    // While libnats reconnects, the reconnect callback wakes the thread.
    if (!session.Connected() || !Publishing()) return true;
    for (;;) {
        std::vector<NetEntry> batch = outbox_.Front(kSendBatch);
        if (batch.empty()) return true;
        size_t sent = 0;
        std::string error;
        bool conflict = false;
        for (const NetEntry& e : batch) {
            Sent result = SendOwned(session, e.Key, e.Value, error);
            if (result == Sent::Conflict) conflict = true;
            if (result != Sent::Done) break;
            ++sent;
        }
        // What the server confirmed is dropped even when the file cannot be
        // rewritten; only the file is behind, and the next round writes it.
        if (!FileWrite(outboxFailing_, outbox_.FileName(), [&] { outbox_.RemoveFront(sent); }))
            return false;
        if (conflict) return true;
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
    const auto now = std::chrono::steady_clock::now();
    auto until = now + (backoff ? std::chrono::milliseconds(retryMs_)
                                : std::chrono::duration_cast<std::chrono::milliseconds>(kIdleWait));
    const auto lookDue = lastBucketCheck_ + kBucketCheckEvery;
    if (!backoff && lookDue > now) until = std::min(until, lookDue);
    if (cacheDirty_) until = std::min(until, lastCacheWrite_ + kCacheDelay);
    cv_.wait_until(lock, until, [&] {
        if (stop_) return true;
        if (cacheDirty_ && std::chrono::steady_clock::now() >= lastCacheWrite_ + kCacheDelay)
            return true;
        if (backoff) return false;
        return recheck_ || !talkOut_.empty() || reassertDue_ ||
               (linkUp_ && stopped_.empty() && outbox_.Sendable() > 0);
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
    if (!error.empty()) lastError_ = EscapeForDisplay(net_.Masked(error), kShownError);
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
        if (!removed && error.empty() && contact.Value.Id != id_ &&
            contact.Value.Id != net_.TakeOver)
            ReportCollision(contact.Value.Id);
        if (removed || !error.empty())
            seenOwn_.erase(std::string(key));
        else
            seenOwn_[std::string(key)] = {sequence, std::string(value)};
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

void NetLink::OnTalkFrom(std::string_view sender, std::string_view payload) {
    NetTalk talk;
    if (ParseNetTalk(payload, talk).empty() && talk.From != sender) {
        // Only the position's own user may publish on its subject: a line
        // naming another sender is not believed.
        std::lock_guard lock(mu_);
        Message("NET: talk line skipped: sent as " + EscapeForDisplay(talk.From, kShownKey) +
                " on the subject of " + EscapeForDisplay(sender, kShownKey));
        return;
    }
    OnTalk(payload);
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
