#pragma once
// The link between this position and the others that share its log.
//
// A thread of its own connects to the server, sends this position's contacts
// from the outbox, hears the others' contacts and talk lines, and keeps the
// cache file. The main loop only appends to the outbox and takes what arrived
// with Poll(), which never waits: nothing the network does can hold up the
// keys or the keyer (the tick thread never touches the link).
//
// Files beside the log: LOGNAME.OUT (the outbox), LOGNAME.NET (the cache).
//
// What each failure gives:
//   server unreachable, or lost      State().Up false with the reason; contacts
//                                    wait in the outbox; retried every 0.25..4 s
//   server back                      the outbox goes out; the watch resumes
//                                    and brings what the others did meanwhile
//   server back with an empty store  the bucket is created again
//   key of another shape, value that does not parse, a second station using
//   this position's name             skipped, one message each (escaped);
//                                    never a contact
//   talk while down                  Talk() returns false
//   outbox or cache write fails      nothing is lost: Publish() throws the
//                                    RuntimeError with the contact kept, the
//                                    link thread says so in a message; both
//                                    are written again by the next write that
//                                    works (FlushOutbox(), the thread's rounds)

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/net_config.h"
#include "net/net_outbox.h"
#include "net/net_wire.h"
#include "platform/files/files.h"
#include "platform/nats/net_session.h"
#include "platform/nats/net_sessions.h"
#include "platform/ticks/wake_event.h"

namespace teskalo {

// One of this position's contacts as its band log files and extras hold it.
struct NetOwnContact {
    int Band = 0, Number = 0;
    NetRecord Record{};
    NetExtras Extras;
};

struct NetLinkSettings {
    NetConfig Net;
    std::string LogName;
    // The store time of a contact, seconds since 1970 UTC; empty: system time.
    std::function<int64_t()> NowSeconds;
    // This position's contacts (the band logs are the truth): compared with
    // the bucket at every link start and whenever the bucket was made again,
    // and every one missing there or different sent again.
    std::vector<NetOwnContact> OwnContacts;
    // The clock compared with the server's, seconds since 1970; empty: system time.
    std::function<int64_t()> ClockSeconds;
    // Signalled when something arrives for Poll, so that the main loop waits
    // for it instead of asking; none: the caller polls.
    WakeEvent* News = nullptr;
    // Where the link's sessions come from (LoadNetSessions); must be set.
    NetSessions* Sessions = nullptr;
};

struct NetState {
    bool Up = false;
    std::string LastError;  // the last failure, kept after the link is back
    size_t Outbox = 0;      // this position's contacts not yet confirmed
    size_t Others = 0;      // the other positions' contacts known
    // Publishing stopped because another station owns this position's keys:
    // what the operator reads, else empty.
    std::string Stopped;
    std::vector<std::string> BucketWarnings;  // the bucket below what the station needs
    std::string ClockWarning;                 // this clock far from the server's
    bool operator==(const NetState&) const = default;
};

// What arrived since the last Poll.
struct NetUpdate {
    std::vector<NetContact> Contacts;  // new or revised contacts of other positions
    std::vector<NetKey> Removed;       // keys deleted from the bucket by hand
    std::vector<NetTalk> Talk;
    std::vector<std::string> Messages;  // one per thing skipped, safe to show
    // Lines of the box that says publishing stopped; once, when it stopped.
    std::vector<std::string> StoppedBox;
    bool StateChanged = false;
    bool Empty() const {
        return Contacts.empty() && Removed.empty() && Talk.empty() && Messages.empty() &&
               StoppedBox.empty() && !StateChanged;
    }
};

class NetLink : private NetSessionEvents {
  public:
    // Loads the cache and the outbox and starts the thread. Throws
    // RuntimeError when a file cannot be read; a first cache that cannot be
    // written is a message, and written again by the thread.
    NetLink(const Files& disk, NetLinkSettings settings);
    // Stops the thread (within a few seconds) and writes the cache.
    ~NetLink() override;
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

    // The main loop, once the contact is in its band log: puts it in the
    // outbox (on disk when this returns) for the link to send.
    // band 1..10, number 1..9999. Throws RuntimeError when the outbox cannot
    // be written: the contact is kept and goes out once FlushOutbox() works.
    void Publish(int band, int number, const NetRecord& record, const NetExtras& extras);
    // The main loop: writes what a failed write of the outbox kept back.
    // Nothing when all is on disk. Throws RuntimeError.
    void FlushOutbox();
    // Queues a talk line (cut to kTalkTextMax); false when the link is down.
    // A line the server does not confirm is told "NET: talk line not
    // delivered: ..." in a message.
    bool Talk(const std::string& text);
    // Takes what arrived; never waits. Rethrows what ended the link thread
    // other than a file failure (which is a message).
    NetUpdate Poll();

    // The main loop's view, as of the last Poll.
    const std::map<std::string, NetContact>& OtherContacts() const { return view_; }
    std::vector<NetContact> OtherContacts(int band) const;
    const NetState& State() const { return state_; }
    // This position's name: TESKALO_POSITION, or the host name and a part of the id.
    const std::string& Position() const { return position_; }
    uint64_t Id() const { return id_; }

  private:
    void OnEntry(std::string_view key, std::string_view value, uint64_t sequence,
                 bool removed) override;
    void OnTalk(std::string_view payload) override;
    void OnTalkFrom(std::string_view sender, std::string_view payload) override;
    void OnConnection(bool up) override;

    void Run();
    bool OpenSession(NetSessionPort& session);
    bool SendTalk(NetSessionPort& session);
    bool SendOutbox(NetSessionPort& session);
    enum class Sent { Done, Conflict, Failed };
    // One of this position's entries written under the ownership rule:
    // created when the key is absent, updated only at the revision this
    // station wrote, never over another station's value.
    Sent SendOwned(NetSessionPort& session, const std::string& key, const std::string& value,
                   std::string& error);
    bool Reassert(NetSessionPort& session);
    void CheckBucket(NetSessionPort& session, bool now);
    void CheckClock(NetSessionPort& session, uint64_t revision);
    void StopPublishing(const std::string& key, uint64_t owner);
    bool Publishing();
    void WaitForWork(bool backoff);
    void WriteCache(bool onlyWhenDue);
    // Link thread: runs one write of a file; false (told once until it works
    // again) when it failed.
    template <typename Write>
    bool FileWrite(bool& failing, const std::string& name, Write write);
    void SetLink(bool up, const std::string& error);
    void Message(std::string text);  // under mu_
    // Declared before a lock of mu_ that may leave news: signals once the lock
    // is let go, so that Poll, woken, finds the mutex free.
    struct TellAfter {
        WakeEvent* News;
        ~TellAfter() {
            if (News) News->Signal();
        }
    };
    void ReportOnce(uint64_t sequence, std::string text);
    void ReportCollision(uint64_t id);

    Files disk_;
    NetConfig net_;
    std::string position_;
    const std::string cacheName_;
    std::function<int64_t()> nowSeconds_;
    NetSessionSettings sessionSettings_;
    WakeEvent* news_ = nullptr;
    NetSessions& sessions_;
    uint64_t id_ = 0;
    NetOutbox outbox_;
    std::function<int64_t()> clockSeconds_;

    // Link thread only.
    std::map<std::string, uint64_t> ownRevision_;  // the revision this station last wrote
    std::deque<std::string> reassertQueue_;
    std::chrono::steady_clock::time_point lastBucketCheck_{}, lastClockCheck_{};

    // Main loop only.
    std::map<std::string, NetContact> view_;
    NetState state_;

    // Shared by the link thread, the libnats callbacks and Poll.
    std::mutex mu_;
    std::condition_variable cv_;
    NetUpdate inbox_;
    std::map<std::string, std::string> cacheValues_;
    std::map<std::string, std::string> own_;  // this position's values, by key
    // This position's keys as the watch shows them: revision and value.
    std::map<std::string, std::pair<uint64_t, std::string>> seenOwn_;
    bool reassertDue_ = false;
    std::string stopped_;
    std::vector<std::string> bucketWarnings_;
    std::string clockWarning_;
    bool cacheDirty_ = false;
    std::chrono::steady_clock::time_point lastCacheWrite_{};
    bool linkUp_ = false;
    std::string lastError_;
    bool recheck_ = false;
    bool stop_ = false;
    std::deque<std::string> talkOut_;
    std::set<uint64_t> reportedSequences_;
    std::set<uint64_t> reportedCollisions_;
    std::exception_ptr failure_;
    bool outboxFailing_ = false, cacheFailing_ = false;  // told, not yet written again
    int retryMs_ = 0;

    std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace teskalo
