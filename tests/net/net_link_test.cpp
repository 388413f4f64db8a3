// Two positions of one log linked through a real nats-server on loopback.

#include "net/net_link.h"

#include <gtest/gtest.h>
#include <nats/nats.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "model/qso_record.h"
#include "platform/files/runtime_error.h"
#include "support/harness.h"
#include "support/nats_server.h"

namespace teskalo {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

NetRecord RecordOf(const std::string& call, int number, const std::string& loc = "JO70FD") {
    QsoRecord r = EmptyNumberedRecord(number);
    r.Call = call;
    r.Loc = loc;
    r.Band = "144M";
    r.Points = 111;
    RecordBytes bytes = SerializeQso(r);
    NetRecord out;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

std::string CallOf(const NetContact& c) {
    return DeserializeQso(c.Value.Record.data()).Call.Str();
}

// One position: its own directory and link, and everything its polls brought.
struct Station {
    Station(std::string position, std::string url)
        : Position(std::move(position)), Url(std::move(url)) {
        Start();
    }
    void Start() {
        NetLinkSettings s;
        s.Net = {true, Url, Position, 1};
        s.LogName = "APRIL";
        s.NowSeconds = [] { return int64_t{1766512345}; };
        // The libnats module, as the program opens it.
        const NetSessionsLoad load = LoadNetSessions();
        if (!load.Sessions) throw std::runtime_error(load.Error);
        s.Sessions = load.Sessions;
        Link = std::make_unique<NetLink>(Disk, s);
    }
    void Poll() {
        NetUpdate u = Link->Poll();
        Messages.insert(Messages.end(), u.Messages.begin(), u.Messages.end());
        Talk.insert(Talk.end(), u.Talk.begin(), u.Talk.end());
    }
    bool Has(const std::string& key) const { return Link->OtherContacts().count(key) > 0; }

    std::string Position, Url;
    test::TempDir Dir;
    test::FaultFileOps Faults;
    Files Disk{Dir.Path(), Faults};
    std::unique_ptr<NetLink> Link;
    std::vector<std::string> Messages;
    std::vector<NetTalk> Talk;
};

// Polls the stations until `done` holds or the time is over.
template <typename Done>
bool PollUntil(std::initializer_list<Station*> stations, milliseconds limit, Done done) {
    auto until = Clock::now() + limit;
    for (;;) {
        for (Station* s : stations) s->Poll();
        if (done()) return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
}

class NetLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
        ASSERT_TRUE(Server.Start());
    }
    // Both stations' links up.
    void BothUp(Station& a, Station& b) {
        ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000),
                              [&] { return a.Link->State().Up && b.Link->State().Up; }));
    }

    test::TempDir Store;
    test::NatsServer Server{Store.Path()};
};

// The test's own client, writing into the bucket what no position would.
class RawClient {
  public:
    explicit RawClient(const std::string& url) {
        EXPECT_EQ(natsConnection_ConnectTo(&conn_, url.c_str()), NATS_OK);
        EXPECT_EQ(natsConnection_JetStream(&js_, conn_, nullptr), NATS_OK);
        EXPECT_EQ(js_KeyValue(&kv_, js_, "TESKALO_APRIL"), NATS_OK);
    }
    ~RawClient() {
        kvStore_Destroy(kv_);
        jsCtx_Destroy(js_);
        natsConnection_Destroy(conn_);
    }
    void Put(const std::string& key, const std::string& value) {
        EXPECT_EQ(kvStore_PutString(nullptr, kv_, key.c_str(), value.c_str()), NATS_OK) << key;
    }
    // Straight onto the bucket's subject: a key kvStore_Put would refuse.
    void PublishRaw(const std::string& key, const std::string& value) {
        std::string subject = "$KV.TESKALO_APRIL." + key;
        jsPubAck* ack = nullptr;
        EXPECT_EQ(js_Publish(&ack, js_, subject.c_str(), value.data(),
                             static_cast<int>(value.size()), nullptr, nullptr),
                  NATS_OK);
        jsPubAck_Destroy(ack);
    }

  private:
    natsConnection* conn_ = nullptr;
    jsCtx* js_ = nullptr;
    kvStore* kv_ = nullptr;
};

std::string ValueFrom(uint64_t id, const NetRecord& record) {
    NetValue v;
    v.Id = id;
    v.StoredAt = 1;
    v.Record = record;
    return FormatNetValue(v);
}

TEST_F(NetLinkTest, ContactReachesTheOtherPositionWithinASecond) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    auto start = Clock::now();
    a.Link->Publish(2, 1, RecordOf("QA9AAA", 1), {"015", 144300000});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(1000), [&] { return b.Has("A.2.1"); }));
    EXPECT_LT(Clock::now() - start, milliseconds(1000));

    const NetContact& c = b.Link->OtherContacts().at("A.2.1");
    EXPECT_EQ(CallOf(c), "QA9AAA");
    EXPECT_EQ(c.Value.Record, RecordOf("QA9AAA", 1));
    EXPECT_EQ(c.Value.Extras.Rcvd, "015");
    EXPECT_EQ(c.Value.Extras.FreqHz, 144300000u);
    EXPECT_EQ(c.Value.StoredAt, 1766512345);
    EXPECT_EQ(c.Value.Id, a.Link->Id());
    EXPECT_EQ(b.Link->OtherContacts(2).size(), 1u);
    EXPECT_TRUE(b.Link->OtherContacts(3).empty());

    ASSERT_TRUE(PollUntil({&a}, milliseconds(1000), [&] { return a.Link->State().Outbox == 0; }));
    EXPECT_TRUE(a.Link->OtherContacts().empty()) << "its own contact is not another's";
    EXPECT_EQ(a.Disk.ReadAll("APRIL.OUT"), "");
    EXPECT_TRUE(a.Messages.empty());
    EXPECT_TRUE(b.Messages.empty());
}

TEST_F(NetLinkTest, TalkArrivesWithTheSender) {
    Station a("A", Server.Url()), b("B", Server.Url()), c("C", Server.Url());
    BothUp(a, b);
    BothUp(a, c);
    ASSERT_TRUE(a.Link->Talk("QA9AAA on 432.210 now"));
    ASSERT_TRUE(PollUntil({&a, &b, &c}, milliseconds(1000),
                          [&] { return b.Talk.size() == 1 && c.Talk.size() == 1; }));
    EXPECT_EQ(b.Talk[0].From, "A");
    EXPECT_EQ(b.Talk[0].Text, "QA9AAA on 432.210 now");
    EXPECT_EQ(c.Talk[0].Text, "QA9AAA on 432.210 now");
    EXPECT_TRUE(a.Talk.empty());
}

TEST_F(NetLinkTest, ContactsWaitWhileTheServerIsDownAndAllArriveAfter) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    Server.Stop();
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000),
                          [&] { return !a.Link->State().Up && !b.Link->State().Up; }));
    EXPECT_FALSE(a.Link->Talk("nobody hears this"));

    auto slowest = Clock::duration::zero();
    auto publish = [&](int n, const std::string& call) {
        auto t0 = Clock::now();
        a.Link->Publish(2, n, RecordOf(call, n), {});
        slowest = std::max(slowest, Clock::now() - t0);
    };
    for (int n = 1; n <= 5; ++n) publish(n, "QA" + std::to_string(n) + "AAA");
    publish(3, "QA3XYZ");  // a revision of contact 3
    EXPECT_LT(slowest, milliseconds(500)) << "storing a contact never waits on the link";
    a.Poll();
    EXPECT_EQ(a.Link->State().Outbox, 6u);
    EXPECT_EQ(a.Disk.ReadLines("APRIL.OUT").size(), 6u);

    ASSERT_TRUE(Server.Start());
    auto back = Clock::now();
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000), [&] {
        return b.Link->OtherContacts(2).size() == 5 && b.Has("A.2.3") &&
               CallOf(b.Link->OtherContacts().at("A.2.3")) == "QA3XYZ";
    }));
    EXPECT_LT(Clock::now() - back, milliseconds(5000));
    EXPECT_EQ(CallOf(b.Link->OtherContacts().at("A.2.5")), "QA5AAA");
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(2000),
                          [&] { return a.Link->State().Up && a.Link->State().Outbox == 0; }));
    EXPECT_FALSE(a.Link->State().LastError.empty()) << "the outage stays readable";
}

TEST_F(NetLinkTest, BadEntriesAreSkippedWithOneMessageEach) {
    Station b("B", Server.Url());
    ASSERT_TRUE(PollUntil({&b}, milliseconds(5000), [&] { return b.Link->State().Up; }));
    RawClient raw(Server.Url());
    raw.Put("C.2.1", "v=1;this is no contact");
    raw.Put("notakey", ValueFrom(7, RecordOf("QA1BAD", 1)));
    raw.PublishRaw("\x1b[2J.2.1", ValueFrom(7, RecordOf("QA2BAD", 1)));
    raw.Put("B.2.9", ValueFrom(7, RecordOf("QA3BAD", 9)));  // another station named B
    raw.Put("B.2.10", ValueFrom(7, RecordOf("QA4BAD", 10)));
    raw.Put("C.2.2", ValueFrom(7, RecordOf("QA5AAA", 2)));  // stored last: arrives last

    ASSERT_TRUE(PollUntil({&b}, milliseconds(2000), [&] { return b.Has("C.2.2"); }));
    EXPECT_EQ(b.Link->OtherContacts().size(), 1u);
    EXPECT_EQ(b.Messages, (std::vector<std::string>{
                              "NET: skipped C.2.1: a field without NAME=",
                              "NET: skipped key \"notakey\": not POSITION.BAND.NUMBER",
                              "NET: skipped key \"\\x1b[2J.2.1\": not POSITION.BAND.NUMBER",
                              "NET: position B is also used by another station",
                          }));
}

TEST_F(NetLinkTest, ARestartedPositionKnowsItsOwnContacts) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    a.Link->Publish(2, 1, RecordOf("QA9AAA", 1), {});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(1000), [&] { return b.Has("A.2.1"); }));
    a.Link.reset();
    a.Start();  // its own contact comes back from the watch: not another station's
    b.Link->Publish(2, 1, RecordOf("QA8BBB", 1), {});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000), [&] { return a.Has("B.2.1"); }));
    EXPECT_TRUE(a.Messages.empty()) << a.Messages[0];
}

TEST_F(NetLinkTest, WithoutTheServerTheCacheKnowsTheOthersUntilItComes) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    for (int n = 1; n <= 3; ++n)
        a.Link->Publish(3, n, RecordOf("QA" + std::to_string(n) + "A", n), {});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(2000),
                          [&] { return b.Link->OtherContacts(3).size() == 3; }));
    b.Link.reset();
    Server.Stop();

    b.Start();
    EXPECT_FALSE(b.Link->State().Up);
    ASSERT_EQ(b.Link->OtherContacts(3).size(), 3u);
    EXPECT_EQ(CallOf(b.Link->OtherContacts().at("A.3.2")), "QA2A");
    b.Poll();
    EXPECT_TRUE(b.Messages.empty());

    // The server comes after the position: the link finds it by itself.
    ASSERT_TRUE(Server.Start());
    a.Link->Publish(3, 4, RecordOf("QA4A", 4), {});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(8000), [&] { return b.Has("A.3.4"); }));
    EXPECT_EQ(b.Link->OtherContacts(3).size(), 4u);
}

TEST_F(NetLinkTest, AServerThatStopsAnsweringHoldsNothingUp) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    Server.Freeze();
    auto slowest = Clock::duration::zero();
    for (int n = 1; n <= 3; ++n) {
        auto t0 = Clock::now();
        a.Link->Publish(2, n, RecordOf("QA" + std::to_string(n) + "AAA", n), {});
        a.Poll();
        slowest = std::max(slowest, Clock::now() - t0);
    }
    EXPECT_LT(slowest, milliseconds(500));
    ASSERT_TRUE(PollUntil({&a}, milliseconds(10000), [&] { return !a.Link->State().Up; }));
    Server.Thaw();
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000),
                          [&] { return b.Link->OtherContacts(2).size() == 3; }));
    ASSERT_TRUE(PollUntil({&a}, milliseconds(5000), [&] { return a.Link->State().Outbox == 0; }));
}

// A full disk under the outbox or the cache ends nothing: the contact waits
// in memory, each failure is told once, and the next write that works makes
// it good (the link thread's own rounds, without the main loop's retry).
TEST_F(NetLinkTest, FilesThatCannotBeWrittenAreToldAndWrittenLater) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    a.Faults.FailWritesTo("APRIL.OUT", ENOSPC);
    b.Faults.FailWritesTo("APRIL.NET", ENOSPC);
    EXPECT_THROW(a.Link->Publish(2, 1, RecordOf("QA9AAA", 1), {}), RuntimeError);
    EXPECT_EQ(a.Link->State().Outbox, 1u);
    b.Link->Publish(2, 1, RecordOf("QA8BBB", 1), {});
    auto told = [](const Station& s, const std::string& text) {
        return std::count(s.Messages.begin(), s.Messages.end(), text);
    };
    const std::string outboxFailed = "NET: cannot write APRIL.OUT: No space left on device";
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000),
                          [&] { return a.Has("B.2.1") && told(a, outboxFailed); }));
    EXPECT_FALSE(b.Has("A.2.1")) << "sent before it was on disk";

    // Now on disk, sent, and at B its cache cannot be written.
    a.Faults.StopFailingWrites();
    const std::string cacheFailed = "NET: cannot write APRIL.NET: No space left on device";
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(8000), [&] {
        return b.Has("A.2.1") && told(a, "NET: APRIL.OUT written again") && told(b, cacheFailed);
    }));
    ASSERT_TRUE(PollUntil({&a}, milliseconds(5000), [&] { return a.Link->State().Outbox == 0; }));
    EXPECT_EQ(a.Disk.ReadAll("APRIL.OUT"), "");
    EXPECT_EQ(told(a, outboxFailed), 1) << "told once, not at every try";
    b.Faults.StopFailingWrites();
    ASSERT_TRUE(PollUntil({&b}, milliseconds(5000),
                          [&] { return told(b, "NET: APRIL.NET written again"); }));
    EXPECT_NE(b.Disk.ReadAll("APRIL.NET").find("A.2.1 "), std::string::npos);
    EXPECT_EQ(told(b, cacheFailed), 1);
}

TEST_F(NetLinkTest, AServerWithANewStoreGetsTheBucketAgain) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    Server.Stop();
    std::filesystem::remove_all(Store.Path() + "/jetstream");
    ASSERT_TRUE(Server.Start());
    a.Link->Publish(2, 1, RecordOf("QA9AAA", 1), {});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000), [&] { return b.Has("A.2.1"); }));
}

}  // namespace
}  // namespace teskalo
