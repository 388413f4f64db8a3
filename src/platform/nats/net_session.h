#pragma once
// One connection to the server with what a position uses on it: the contest's
// key-value bucket (bound, or created with the settings below when missing),
// a watch on all of its keys and a subscription to the talk subject. Only the
// link thread calls it; libnats runs the callbacks on threads of its own.
//
// Bucket settings when this position creates it: history 8 (the revisions of
// a contact stay readable on the server), replicas as configured (1 by
// default), file storage, values up to 1 KiB, no time limit.
//
// The watch is an ordered consumer delivering the last value of every key
// first, then every change: after a server restart libnats resumes it from
// the last sequence seen, so the others' contacts of the meantime arrive.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace teskalo {

class NetSessionEvents {
  public:
    virtual ~NetSessionEvents() = default;
    // Called on libnats threads; must not block. `sequence` is the stream
    // sequence (0 when unknown); `removed` marks a delete or purge of the key.
    virtual void OnEntry(std::string_view key, std::string_view value, uint64_t sequence,
                         bool removed) = 0;
    virtual void OnTalk(std::string_view payload) = 0;
    // A talk line with the position its subject names (only that position's
    // user may publish there).
    virtual void OnTalkFrom(std::string_view sender, std::string_view payload) {
        (void)sender;
        OnTalk(payload);
    }
    // The connection went down (false) or came back (true).
    virtual void OnConnection(bool up) = 0;
};

struct NetSessionSettings {
    std::string Url, Bucket, TalkSubject, ClientName;
    int Replicas = 1;
    int64_t RequestTimeoutMs = 2000;  // a put waits at most this long for the server
    // Every server URL (nats:// or tls://, with user:password@ or token@);
    // empty: Url alone.
    std::vector<std::string> Urls;
    std::string CredsFile, CaFile, CertFile, KeyFile, Domain;
    // This position's talk lines go on TalkSubject + "." + TalkFrom.
    std::string TalkFrom;
    // An nkey user: its public key and the file libnats reads the seed from.
    std::string NkeyPublic, NkeySeedFile;
};

// What a conditional write of one key gave.
struct NetWriteResult {
    enum class Outcome { Stored, WrongRevision, Failed } What = Outcome::Failed;
    uint64_t Revision = 0;  // of the value stored
    std::string Error;      // when Failed, the reason as the server gave it
    bool BucketMissing = false;
};

// The newest entry of one key on the server.
struct NetLastEntry {
    bool Found = false;    // false: the key never held anything (or the reason below)
    bool Removed = false;  // its newest entry is a delete or purge
    uint64_t Revision = 0;
    std::string Value;
    std::string Error;
};

// The bucket as the server keeps it.
struct NetBucketState {
    bool CreatedAgain = false;  // it was missing and this session created it
    std::string Error;
    std::vector<std::string> Warnings;  // settings below what the station needs
};

inline constexpr int kBucketHistory = 8;
inline constexpr int32_t kBucketMaxValueSize = 1024;

class NetSession {
  public:
    NetSession(NetSessionSettings settings, NetSessionEvents& events);
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Connects, binds or creates the bucket, starts the watch and the talk
    // subscription. Empty on success, else the reason (and nothing stays open).
    std::string Open();
    bool IsOpen() const;
    // The connection is up now (libnats reconnects by itself while it is not).
    bool Connected() const;
    // Empty when the server confirmed that it stored the value.
    std::string Put(const std::string& key, const std::string& value);
    // Empty when the server confirmed that it stored the line in the talk
    // stream (so the others get it), else why not.
    std::string PublishTalk(const std::string& payload);
    // Writes the key only at `expectRevision` (0: only while the key holds
    // nothing); `msgId` makes the server drop a resent copy.
    NetWriteResult Write(const std::string& key, const std::string& value, uint64_t expectRevision,
                         const std::string& msgId);
    NetLastEntry Last(const std::string& key);
    // Looks at the bucket; when it is gone, creates it again and restarts the
    // watch at once.
    NetBucketState CheckBucket();
    // When the server stored the entry of that revision, seconds since 1970
    // by the server's clock; false when it cannot tell.
    bool StoredTime(uint64_t revision, int64_t& serverSeconds);
    // After a reconnect: CheckBucket(), its error alone.
    std::string Recheck();
    // Closes everything; when it returns no callback runs any more.
    void Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace teskalo
