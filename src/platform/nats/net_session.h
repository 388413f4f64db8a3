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

namespace teskalo {

class NetSessionEvents {
  public:
    virtual ~NetSessionEvents() = default;
    // Called on libnats threads; must not block. `sequence` is the stream
    // sequence (0 when unknown); `removed` marks a delete or purge of the key.
    virtual void OnEntry(std::string_view key, std::string_view value, uint64_t sequence,
                         bool removed) = 0;
    virtual void OnTalk(std::string_view payload) = 0;
    // The connection went down (false) or came back (true).
    virtual void OnConnection(bool up) = 0;
};

struct NetSessionSettings {
    std::string Url, Bucket, TalkSubject, ClientName;
    int Replicas = 1;
    int64_t RequestTimeoutMs = 2000;  // a put waits at most this long for the server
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
    std::string PublishTalk(const std::string& payload);
    // After a reconnect: when the server lost the bucket (a new store), it is
    // created again and the watch restarted. Empty when all is well.
    std::string Recheck();
    // Closes everything; when it returns no callback runs any more.
    void Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace teskalo
