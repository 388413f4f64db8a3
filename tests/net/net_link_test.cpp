// Two positions of one log linked through a real nats-server on loopback.

#include "net/net_link.h"

#include <gtest/gtest.h>
#include <nats/nats.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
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

// Builds the record the way a logged contact would be, through SerializeQso, so that CallOf can
// read the call back from what arrives at the other position.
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
    Station(std::string position, std::string url, bool start = true)
        : Position(std::move(position)), Url(std::move(url)) {
        if (start) Start();
    }
    void Start() {
        NetLinkSettings s = Settings;
        s.Net.Enabled = true;
        if (s.Net.Urls.empty()) {
            s.Net.Url = Url;
            s.Net.Urls = {Url};
        }
        s.Net.Position = Position;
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
        if (!u.StoppedBox.empty()) Boxes.push_back(u.StoppedBox);
        Talk.insert(Talk.end(), u.Talk.begin(), u.Talk.end());
    }
    bool Has(const std::string& key) const { return Link->OtherContacts().count(key) > 0; }

    std::string Position, Url;
    NetLinkSettings Settings;  // what Start() adds to
    test::TempDir Dir;
    test::FaultFileOps Faults;
    Files Disk{Dir.Path(), Faults};
    std::unique_ptr<NetLink> Link;
    std::vector<std::string> Messages;
    std::vector<std::vector<std::string>> Boxes;
    std::vector<NetTalk> Talk;
};

// Polls the stations until `done` holds or the time is over.
template <typename Done>
bool PollUntil(std::initializer_list<Station*> stations, milliseconds limit, Done done) {
    // The condition is tested after every round of polls and before the time limit, so a result
    // brought by the last round still counts. Stations not in the list are not polled meanwhile.
    auto until = Clock::now() + limit;
    for (;;) {
        for (Station* s : stations) s->Poll();
        if (done()) return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
}

// Both stations' links up within five seconds.
bool BothLinksUp(Station& a, Station& b) {
    return PollUntil({&a, &b}, milliseconds(5000),
                     [&] { return a.Link->State().Up && b.Link->State().Up; });
}

// Both stations started, their links up, and a contact of A's at B: the
// settings given before let them in and they reach each other.
void StartAndPassAContact(Station& a, Station& b, const std::string& call) {
    a.Start();
    b.Start();
    ASSERT_TRUE(BothLinksUp(a, b))
        << a.Link->State().LastError << " / " << b.Link->State().LastError;
    a.Link->Publish(2, 1, RecordOf(call, 1), {});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(3000), [&] { return b.Has("A.2.1"); }));
    EXPECT_EQ(CallOf(b.Link->OtherContacts().at("A.2.1")), call);
}

class NetLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
        ASSERT_TRUE(Server.Start());
    }
    void BothUp(Station& a, Station& b) { ASSERT_TRUE(BothLinksUp(a, b)); }

    // Server takes its path from Store, so Store must be declared first; it is then also destroyed
    // last.
    test::TempDir Store;
    test::NatsServer Server{Store.Path()};
};

// The test's own client, writing into the bucket what no position would.
class RawClient {
  public:
    // With `create`, makes the bucket first as a careless or hostile client might.
    explicit RawClient(const std::string& url, const kvConfig* create = nullptr) {
        EXPECT_EQ(natsConnection_ConnectTo(&conn_, url.c_str()), NATS_OK);
        EXPECT_EQ(natsConnection_JetStream(&js_, conn_, nullptr), NATS_OK);
        if (create)
            EXPECT_EQ(js_CreateKeyValue(&kv_, js_, const_cast<kvConfig*>(create)), NATS_OK)
                << nats_GetLastError(nullptr);
        else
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

    // The value of a key, empty when it has none.
    std::string Get(const std::string& key) {
        kvEntry* e = nullptr;
        if (kvStore_Get(&e, kv_, key.c_str()) != NATS_OK) return "";
        std::string value(kvEntry_ValueString(e));
        kvEntry_Destroy(e);
        return value;
    }
    uint64_t Revisions(const std::string& key) {
        kvEntryList list;
        if (kvStore_History(&list, kv_, key.c_str(), nullptr) != NATS_OK) return 0;
        uint64_t n = static_cast<uint64_t>(list.Count);
        kvEntryList_Destroy(&list);
        return n;
    }
    void DeleteBucket() { EXPECT_EQ(js_DeleteKeyValue(js_, "TESKALO_APRIL"), NATS_OK); }

  private:
    natsConnection* conn_ = nullptr;
    jsCtx* js_ = nullptr;
    kvStore* kv_ = nullptr;
};

// Lets a test choose the sender's id, and so pose as a station other than the one under test.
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

    // The wait above ends as soon as b has the contact. The confirmation to a may come later, so
    // the empty outbox needs a wait of its own.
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
    // The sender does not get its own line back.
    EXPECT_TRUE(a.Talk.empty());
}

TEST_F(NetLinkTest, ContactsWaitWhileTheServerIsDownAndAllArriveAfter) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    Server.Stop();
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000),
                          [&] { return !a.Link->State().Up && !b.Link->State().Up; }));
    // Talk is refused while the link is down, whereas contacts are kept for later.
    EXPECT_FALSE(a.Link->Talk("nobody hears this"));

    // Holds the longest single call, not the sum, so one blocking Publish among quick ones would
    // show.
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
    // Five contacts and one revision make six entries: the outbox keeps both versions of contact 3
    // and does not merge them by key.
    EXPECT_EQ(a.Link->State().Outbox, 6u);
    EXPECT_EQ(a.Disk.ReadLines("APRIL.OUT").size(), 6u);

    ASSERT_TRUE(Server.Start());
    auto back = Clock::now();
    // Five keys can be present while A.2.3 still holds QA3AAA, so the call is checked as well to
    // wait for the revision.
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
    // Once the link is up the bucket exists, which RawClient relies on.
    ASSERT_TRUE(PollUntil({&b}, milliseconds(5000), [&] { return b.Link->State().Up; }));
    RawClient raw(Server.Url());
    raw.Put("C.2.1", "v=1;this is no contact");
    raw.Put("notakey", ValueFrom(7, RecordOf("QA1BAD", 1)));
    // The key begins with the terminal sequence that clears the screen. The message must show the
    // escape byte as the text \x1b, not send it on to the display.
    raw.PublishRaw("\x1b[2J.2.1", ValueFrom(7, RecordOf("QA2BAD", 1)));
    raw.Put("B.2.9", ValueFrom(7, RecordOf("QA3BAD", 9)));  // another station named B
    raw.Put("B.2.10", ValueFrom(7, RecordOf("QA4BAD", 10)));
    raw.Put("C.2.2", ValueFrom(7, RecordOf("QA5AAA", 2)));  // stored last: arrives last

    ASSERT_TRUE(PollUntil({&b}, milliseconds(2000), [&] { return b.Has("C.2.2"); }));
    EXPECT_EQ(b.Link->OtherContacts().size(), 1u);
    // Five bad entries give four messages, because B.2.9 and B.2.10 share the one about the
    // position used twice.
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
    // The id is read back from the files in the same directory, so the entry A.2.1 still matches
    // this station.
    a.Start();  // its own contact comes back from the watch: not another station's
    b.Link->Publish(2, 1, RecordOf("QA8BBB", 1), {});
    // B.2.1 was stored after A.2.1, so its arrival shows that a has already been through its own
    // contact.
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000), [&] { return a.Has("B.2.1"); }));
    // The streamed part is evaluated only when the check fails, so Messages[0] is not touched
    // while the list is empty.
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
    // The contacts are there before the first poll, so they come from the cache file and not from
    // the server.
    ASSERT_EQ(b.Link->OtherContacts(3).size(), 3u);
    EXPECT_EQ(CallOf(b.Link->OtherContacts().at("A.3.2")), "QA2A");
    b.Poll();
    EXPECT_TRUE(b.Messages.empty());

    // The server comes after the position: the link finds it by itself.
    ASSERT_TRUE(Server.Start());
    a.Link->Publish(3, 4, RecordOf("QA4A", 4), {});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(8000), [&] { return b.Has("A.3.4"); }));
    // Three from the cache and one new make four: the cached entries are not counted again when
    // the server delivers them.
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
        // Covers Publish and Poll together, since neither may wait for the silent server.
        slowest = std::max(slowest, Clock::now() - t0);
    }
    EXPECT_LT(slowest, milliseconds(500));
    // The server has not been stopped, so the link has to notice the silence by itself; hence the
    // longer limit.
    ASSERT_TRUE(PollUntil({&a}, milliseconds(10000), [&] { return !a.Link->State().Up; }));
    Server.Thaw();
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000),
                          [&] { return b.Link->OtherContacts(2).size() == 3; }));
    // Contacts seen by b do not yet mean that a has its confirmations, so the outbox is awaited
    // separately.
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
    // Deleting the store while the server is stopped takes the bucket with it. The contact can
    // reach b only if a link creates the bucket again and b watches the new one.
    std::filesystem::remove_all(Store.Path() + "/jetstream");
    ASSERT_TRUE(Server.Start());
    a.Link->Publish(2, 1, RecordOf("QA9AAA", 1), {});
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(5000), [&] { return b.Has("A.2.1"); }));
}

std::string IdIn(const std::string& value) {
    NetValue v;
    return ParseNetValue(value, v).empty() ? HexId(v.Id) : "";
}

std::string CallIn(const std::string& value) {
    NetValue v;
    return ParseNetValue(value, v).empty() ? DeserializeQso(v.Record.data()).Call.Str() : "";
}

// Two stations started with one position name: the first keeps every key,
// the second stops with a box naming the first, a third sees the first's.
TEST_F(NetLinkTest, ASecondStationWithTheSameNameOverwritesNothing) {
    Station first("A", Server.Url()), third("C", Server.Url());
    BothUp(first, third);
    for (int n = 1; n <= 3; ++n)
        first.Link->Publish(2, n, RecordOf("QA" + std::to_string(n) + "ONE", n), {});
    ASSERT_TRUE(PollUntil({&first, &third}, milliseconds(3000),
                          [&] { return third.Link->OtherContacts(2).size() == 3; }));

    Station second("A", Server.Url());
    second.Link->Publish(2, 2, RecordOf("QA2TWO", 2), {});
    second.Link->Publish(2, 4, RecordOf("QA4TWO", 4), {});
    ASSERT_TRUE(PollUntil({&second}, milliseconds(3000),
                          [&] { return !second.Link->State().Stopped.empty(); }));
    EXPECT_NE(second.Link->State().Stopped.find(HexId(first.Link->Id())), std::string::npos);
    EXPECT_EQ(second.Link->State().Outbox, 2u) << "kept, never dropped";

    RawClient raw(Server.Url());
    for (int n = 1; n <= 3; ++n) {
        const std::string value = raw.Get("A.2." + std::to_string(n));
        EXPECT_EQ(IdIn(value), HexId(first.Link->Id())) << n;
        EXPECT_EQ(CallIn(value), "QA" + std::to_string(n) + "ONE");
    }
    EXPECT_EQ(raw.Get("A.2.4"), "") << "publishing stopped at the first refusal";
    third.Poll();
    EXPECT_EQ(CallOf(third.Link->OtherContacts().at("A.2.2")), "QA2ONE");
}

TEST_F(NetLinkTest, TheStoppedStationIsToldInABoxOnce) {
    Station first("A", Server.Url());
    first.Link->Publish(3, 1, RecordOf("QA1ONE", 1), {});
    ASSERT_TRUE(PollUntil({&first}, milliseconds(3000), [&] {
        return first.Link->State().Up && first.Link->State().Outbox == 0;
    }));
    Station second("A", Server.Url());
    second.Link->Publish(3, 1, RecordOf("QA1TWO", 1), {});
    PollUntil({&second}, milliseconds(2000), [&] { return false; });
    const auto& boxes = second.Boxes;
    ASSERT_EQ(boxes.size(), 1u);
    std::string text;
    for (const std::string& l : boxes[0]) text += l + "\n";
    EXPECT_NE(text.find("TESKALO_POSITION"), std::string::npos) << text;
    EXPECT_NE(text.find("TESKALO_NET_TAKEOVER=" + HexId(first.Link->Id())), std::string::npos);
}

// A replacement laptop with the old one's band logs takes the name over:
// the old contacts stay as they are, its new ones are created beside them.
TEST_F(NetLinkTest, ALaptopSwapKeepsTheOldContacts) {
    Station old("A", Server.Url()), other("C", Server.Url());
    BothUp(old, other);
    for (int n = 1; n <= 3; ++n)
        old.Link->Publish(2, n, RecordOf("QA" + std::to_string(n) + "OLD", n), {});
    ASSERT_TRUE(PollUntil({&old, &other}, milliseconds(3000),
                          [&] { return other.Link->OtherContacts(2).size() == 3; }));
    const uint64_t oldId = old.Link->Id();
    old.Link.reset();

    Station swap("A", Server.Url(), false);
    for (int n = 1; n <= 3; ++n)
        swap.Settings.OwnContacts.push_back(
            {2, n, RecordOf("QA" + std::to_string(n) + "OLD", n), {}});
    swap.Settings.Net.TakeOver = oldId;
    swap.Start();
    swap.Link->Publish(2, 4, RecordOf("QA4NEW", 4), {});
    ASSERT_TRUE(PollUntil({&swap, &other}, milliseconds(3000), [&] { return other.Has("A.2.4"); }));
    EXPECT_TRUE(swap.Link->State().Stopped.empty()) << swap.Link->State().Stopped;
    RawClient raw(Server.Url());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(IdIn(raw.Get("A.2." + std::to_string(n))), HexId(oldId)) << "re-keyed " << n;
        EXPECT_EQ(raw.Revisions("A.2." + std::to_string(n)), 1u);
    }
    EXPECT_EQ(IdIn(raw.Get("A.2.4")), HexId(swap.Link->Id()));
    EXPECT_EQ(other.Link->OtherContacts(2).size(), 4u);
}

TEST_F(NetLinkTest, TheBandLogsComeBackIntoADeletedBucketWithinFiveSeconds) {
    Station a("A", Server.Url(), false), b("B", Server.Url());
    // Contact 2 is in the band log only: a kill between the two fsyncs.
    a.Settings.OwnContacts = {{2, 1, RecordOf("QA1AAA", 1), {"001", 0}},
                              {2, 2, RecordOf("QA2AAA", 2), {"002", 0}}};
    a.Start();
    a.Link->Publish(2, 1, RecordOf("QA1AAA", 1), {"001", 0});
    b.Link->Publish(3, 1, RecordOf("QA1BBB", 1), {});
    ASSERT_TRUE(
        PollUntil({&a, &b}, milliseconds(3000), [&] { return b.Has("A.2.2") && a.Has("B.3.1"); }));
    RawClient(Server.Url()).DeleteBucket();
    auto gone = Clock::now();
    natsConnection* conn = nullptr;
    jsCtx* js = nullptr;
    ASSERT_EQ(natsConnection_ConnectTo(&conn, Server.Url().c_str()), NATS_OK);
    jsOptions jo;
    jsOptions_Init(&jo);
    jo.Wait = 200;
    ASSERT_EQ(natsConnection_JetStream(&js, conn, &jo), NATS_OK);
    auto callIn = [&](const std::string& key) {
        natsMsg* m = nullptr;
        std::string subject = "$KV.TESKALO_APRIL." + key;
        if (js_GetLastMsg(&m, js, "KV_TESKALO_APRIL", subject.c_str(), nullptr, nullptr) != NATS_OK)
            return std::string();
        std::string value(natsMsg_GetData(m), static_cast<size_t>(natsMsg_GetDataLength(m)));
        natsMsg_Destroy(m);
        return CallIn(value);
    };
    // The bucket is read only once both positions said it was made again:
    // nats-server 2.9 can crash on a request that meets a stream half made
    // (listed before its store is ready), and a poll every few milliseconds
    // would meet one. Then every 20 ms, as an operator's eyes would not notice.
    auto told = [](const Station& s) {
        for (const std::string& m : s.Messages)
            if (m.find("bucket made again") != std::string::npos) return true;
        return false;
    };
    auto allBack = [&] {
        if (!told(a) || !told(b)) return false;
        std::this_thread::sleep_for(milliseconds(15));
        return callIn("A.2.1") == "QA1AAA" && callIn("A.2.2") == "QA2AAA" &&
               callIn("B.3.1") == "QA1BBB";
    };
    const bool back = PollUntil({&a, &b}, milliseconds(5000), allBack);
    const auto took = Clock::now() - gone;
    const std::string found = callIn("A.2.1") + " " + callIn("A.2.2") + " " + callIn("B.3.1");
    jsCtx_Destroy(js);
    natsConnection_Destroy(conn);
    ASSERT_TRUE(back) << "in the bucket: " << found << "; A: " << testing::PrintToString(a.Messages)
                      << " " << a.Link->State().LastError
                      << "; B: " << testing::PrintToString(b.Messages) << " "
                      << b.Link->State().LastError;
    EXPECT_LT(took, milliseconds(5000));
    EXPECT_TRUE(b.Has("A.2.2"));
}

TEST_F(NetLinkTest, AServerBackWithAnEmptyStoreGetsEveryContactAgain) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    a.Link->Publish(2, 1, RecordOf("QA1AAA", 1), {});
    b.Link->Publish(2, 1, RecordOf("QA1BBB", 1), {});
    ASSERT_TRUE(
        PollUntil({&a, &b}, milliseconds(3000), [&] { return a.Has("B.2.1") && b.Has("A.2.1"); }));
    Server.Stop();
    std::filesystem::remove_all(Store.Path() + "/jetstream");
    ASSERT_TRUE(Server.Start());
    auto back = Clock::now();
    Station late("C", Server.Url());
    ASSERT_TRUE(PollUntil({&a, &b, &late}, milliseconds(5000),
                          [&] { return late.Has("A.2.1") && late.Has("B.2.1"); }));
    EXPECT_LT(Clock::now() - back, milliseconds(5000));
}

TEST_F(NetLinkTest, AResentPutLeavesOneRevision) {
    struct Quiet : NetSessionEvents {
        void OnEntry(std::string_view, std::string_view, uint64_t, bool) override {}
        void OnTalk(std::string_view) override {}
        void OnConnection(bool) override {}
    } events;
    NetSessionSettings s;
    s.Url = Server.Url();
    s.Bucket = "TESKALO_APRIL";
    s.TalkSubject = "teskalo.TESKALO_APRIL.talk";
    s.TalkFrom = "A";
    NetSession session(s, events);
    ASSERT_EQ(session.Open(), "");
    const std::string value = ValueFrom(7, RecordOf("QA1AAA", 1));
    NetWriteResult first = session.Write("A.2.1", value, 0, "A.2.1@0#1");
    // The same write again, as after a confirmation that came too late.
    NetWriteResult again = session.Write("A.2.1", value, 0, "A.2.1@0#1");
    ASSERT_EQ(first.What, NetWriteResult::Outcome::Stored) << first.Error;
    EXPECT_EQ(again.What, NetWriteResult::Outcome::Stored) << again.Error;
    EXPECT_EQ(again.Revision, first.Revision);
    // Without the id the rule refuses it instead: the key is no longer absent.
    EXPECT_EQ(session.Write("A.2.1", value, 0, "").What, NetWriteResult::Outcome::WrongRevision);
    RawClient raw(Server.Url());
    EXPECT_EQ(raw.Revisions("A.2.1"), 1u);
}

TEST_F(NetLinkTest, ATalkLineIntoACutIsNotDelivered) {
    Station a("A", Server.Url()), b("B", Server.Url());
    BothUp(a, b);
    // The line must go out before the link notices the cut; on a loaded
    // machine it may notice first, and then the cut is made again.
    bool sent = false;
    for (int attempt = 0; attempt < 5 && !sent; ++attempt) {
        if (attempt > 0) {
            Server.Thaw();
            ASSERT_TRUE(PollUntil({&a}, milliseconds(10000), [&] { return a.Link->State().Up; }));
        }
        Server.Freeze();
        sent = a.Link->Talk("anyone there?");
    }
    ASSERT_TRUE(sent) << "the cut was noticed before every try";
    auto notDelivered = [&] {
        return std::any_of(a.Messages.begin(), a.Messages.end(), [](const std::string& m) {
            return m.rfind("NET: talk line not delivered: ", 0) == 0;
        });
    };
    EXPECT_TRUE(PollUntil({&a}, milliseconds(5000), notDelivered));
    Server.Thaw();
}

TEST_F(NetLinkTest, ABucketBelowWhatTheStationNeedsIsTold) {
    kvConfig cfg;
    kvConfig_Init(&cfg);
    cfg.Bucket = "TESKALO_APRIL";
    cfg.MaxValueSize = 100;
    cfg.TTL = 20LL * 1000 * 1000 * 1000;  // ns
    RawClient raw(Server.Url(), &cfg);
    Station a("A", Server.Url(), false);
    a.Settings.Net.Replicas = 3;
    a.Start();
    ASSERT_TRUE(PollUntil({&a}, milliseconds(3000),
                          [&] { return a.Link->State().BucketWarnings.size() == 3; }));
    EXPECT_EQ(a.Link->State().BucketWarnings,
              (std::vector<std::string>{"bucket values limited to 100 bytes",
                                        "bucket entries expire after 20 s",
                                        "bucket has 1 replicas, 3 asked"}));
    EXPECT_NE(
        std::find(a.Messages.begin(), a.Messages.end(), "NET: bucket entries expire after 20 s"),
        a.Messages.end());
}

TEST_F(NetLinkTest, AClockFarFromTheServersIsTold) {
    Station a("A", Server.Url(), false);
    a.Settings.ClockSeconds = [] { return static_cast<int64_t>(std::time(nullptr)) + 3600; };
    a.Start();
    a.Link->Publish(2, 1, RecordOf("QA1AAA", 1), {});
    ASSERT_TRUE(
        PollUntil({&a}, milliseconds(3000), [&] { return !a.Link->State().ClockWarning.empty(); }));
    EXPECT_EQ(a.Link->State().ClockWarning.substr(0, 14), "this clock is ");
    EXPECT_NE(a.Link->State().ClockWarning.find("ahead of the server's"), std::string::npos);
}

}  // namespace
}  // namespace teskalo

namespace teskalo {
namespace {

// The rights of one position's user on the log APRIL, as NETWORK.md gives
// them; `who` is `user: ..., password: ...` or `nkey: U...`.
std::string PositionRights(const std::string& who, const std::string& position) {
    return "    { " + who + R"(, permissions: {
      publish: {
        allow: ["$KV.TESKALO_APRIL.)" +
           position + R"(.>", "teskalo.TESKALO_APRIL.talk.)" + position + R"(",
                "$JS.API.INFO", "$JS.API.STREAM.INFO.KV_TESKALO_APRIL",
                "$JS.API.STREAM.INFO.TESKALO_APRIL_TALK",
                "$JS.API.STREAM.CREATE.KV_TESKALO_APRIL",
                "$JS.API.STREAM.CREATE.TESKALO_APRIL_TALK",
                "$JS.API.CONSUMER.CREATE.KV_TESKALO_APRIL",
                "$JS.API.CONSUMER.CREATE.KV_TESKALO_APRIL.>",
                "$JS.API.CONSUMER.DELETE.KV_TESKALO_APRIL.*",
                "$JS.API.CONSUMER.INFO.KV_TESKALO_APRIL.*",
                "$JS.API.STREAM.MSG.GET.KV_TESKALO_APRIL",
                "$JS.API.DIRECT.GET.KV_TESKALO_APRIL", "$JS.API.DIRECT.GET.KV_TESKALO_APRIL.>",
                "$JS.FC.KV_TESKALO_APRIL.>"]
        deny: ["$JS.API.STREAM.DELETE.>", "$JS.API.STREAM.PURGE.>", "$JS.API.STREAM.UPDATE.>"]
      }
      subscribe: { allow: ["_INBOX.>", "teskalo.TESKALO_APRIL.talk.*"] }
    } }
)";
}

std::string PositionUser(const std::string& user, const std::string& password,
                         const std::string& position) {
    return PositionRights("user: \"" + user + "\", password: \"" + password + "\"", position);
}

// A new nkey user made as NETWORK.md tells: its seed in `seedFile`, its public key returned.
std::string MakeNkey(const std::string& seedFile) {
    const std::string command =
        std::string(TESKALO_SOURCE_DIR) + "/scripts/make_nkey.sh " + seedFile + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "";
    char line[256] = {};
    std::string out = std::fgets(line, sizeof line, p) ? line : "";
    if (pclose(p) != 0) return "";
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// A server that takes TLS only, with a CA and certificates the test makes,
// and one user per position.
class NetSecureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
        if (std::system("command -v openssl >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "openssl is not installed";
        const std::string d = Certs.Path();
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string make =
            "cd " + d + " && openssl req -x509" + ec +
            " -keyout ca-key.pem -out ca.pem -days 2 -subj /CN=teskalo-test-ca && "
            "openssl req" +
            ec +
            " -keyout server-key.pem -out server.csr -subj /CN=127.0.0.1 && "
            "printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial "
            "-out server.pem -days 2 -extfile ext.cnf";
        ASSERT_EQ(std::system(("(" + make + ") >" + d + "/openssl.log 2>&1").c_str()), 0);
        NkeyA = MakeNkey(d + "/a.nk");
        NkeyStranger = MakeNkey(d + "/stranger.nk");
        ASSERT_EQ(NkeyA.substr(0, 1), "U") << NkeyA;
        ASSERT_EQ(NkeyStranger.substr(0, 1), "U") << NkeyStranger;
        const std::string config = d + "/server.conf";
        std::string text = "tls {\n  cert_file: \"" + d + "/server.pem\"\n  key_file: \"" + d +
                           "/server-key.pem\"\n  timeout: 2\n}\nauthorization {\n  users = [\n" +
                           PositionUser("pos-a", "pw-a-9f3k", "A") +
                           PositionUser("pos-b", "pw-b-7q2m", "B") +
                           PositionRights("nkey: " + NkeyA, "A") + "  ]\n}\n";
        FILE* f = std::fopen(config.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(text.c_str(), f);
        std::fclose(f);
        Server.UseConfig(config);
        ASSERT_TRUE(Server.Start());
    }
    std::string Url(const std::string& user) const {
        return "tls://" + user + "@127.0.0.1:" + std::to_string(Server.Port());
    }
    void Secure(Station& s, const std::string& user) {
        s.Settings.Net.CaFile = Certs.Path() + "/ca.pem";
        s.Settings.Net.Urls = {Url(user)};
        s.Settings.Net.Url = Url(user);
        s.Settings.Net.Secrets = {user.substr(user.find(':') + 1), user};
    }

    // A position that signs in with an nkey: no user in the URL.
    void SecureNkey(Station& s, const std::string& publicKey, const std::string& seedFile) {
        s.Settings.Net.CaFile = Certs.Path() + "/ca.pem";
        s.Settings.Net.Url = "tls://127.0.0.1:" + std::to_string(Server.Port());
        s.Settings.Net.Urls = {s.Settings.Net.Url};
        s.Settings.Net.NkeyPublic = publicKey;
        s.Settings.Net.NkeySeedFile = seedFile;
    }

    test::TempDir Store, Certs;
    test::NatsServer Server{Store.Path()};
    std::string NkeyA, NkeyStranger;  // the server knows A's, not the stranger's
};

TEST_F(NetSecureTest, TheRightUserConnectsOverTlsAndTheOthersAreRefused) {
    Station a("A", "", false), b("B", "", false);
    Secure(a, "pos-a:pw-a-9f3k");
    Secure(b, "pos-b:pw-b-7q2m");
    ASSERT_NO_FATAL_FAILURE(StartAndPassAContact(a, b, "QA1AAA"));

    struct Case {
        const char* Name;
        std::string User;
        bool Ca;
        std::string Reason;
    } cases[] = {
        {"wrong password", "pos-a:wrong-pw-1", true, "authorization violation"},
        {"no user", "", true, "authorization violation"},
        {"no CA", "pos-a:pw-a-9f3k", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Station s("A", "", false);
        Secure(s, c.User.empty() ? "x" : c.User);
        if (c.User.empty()) {
            s.Settings.Net.Urls = {"tls://127.0.0.1:" + std::to_string(Server.Port())};
            s.Settings.Net.Secrets.clear();
        }
        if (!c.Ca) s.Settings.Net.CaFile.clear();
        s.Start();
        ASSERT_TRUE(PollUntil({&s}, milliseconds(3000),
                              [&] { return !s.Link->State().LastError.empty(); }));
        const std::string error = s.Link->State().LastError;
        EXPECT_FALSE(s.Link->State().Up);
        if (!c.Reason.empty()) {
            EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
        }
        EXPECT_EQ(error.find("pw-a"), std::string::npos) << error;
    }
}

std::string FileText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) text += line;
        std::fclose(f);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST_F(NetSecureTest, AnNkeyUserConnectsAndAWrongKeyIsRefused) {
    const std::string seedA = Certs.Path() + "/a.nk", seedStranger = Certs.Path() + "/stranger.nk";
    Station a("A", "", false), b("B", "", false);
    SecureNkey(a, NkeyA, seedA);
    Secure(b, "pos-b:pw-b-7q2m");
    ASSERT_NO_FATAL_FAILURE(StartAndPassAContact(a, b, "QA1NKY"));

    struct Case {
        const char* Name;
        std::string PublicKey, SeedFile, Reason;
    } cases[] = {
        {"A's public key, another seed", NkeyA, seedStranger, "authorization violation"},
        {"a key the server does not know", NkeyStranger, seedStranger, "authorization violation"},
        {"no seed file", NkeyA, Certs.Path() + "/missing.nk", "error opening file"},
    };
    const std::string secrets[] = {FileText(seedA), FileText(seedStranger)};
    ASSERT_EQ(secrets[0].substr(0, 2), "SU");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Station s("A", "", false);
        SecureNkey(s, c.PublicKey, c.SeedFile);
        s.Start();
        ASSERT_TRUE(PollUntil({&s}, milliseconds(3000),
                              [&] { return !s.Link->State().LastError.empty(); }));
        const std::string error = s.Link->State().LastError;
        EXPECT_FALSE(s.Link->State().Up);
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
        for (const std::string& seed : secrets)
            EXPECT_EQ(error.find(seed.substr(2, 20)), std::string::npos) << error;
        s.Link.reset();
        EXPECT_EQ(FileText(s.Dir.Path() + "/APRIL.NET").find(secrets[1].substr(2, 20)),
                  std::string::npos);
    }
}

TEST_F(NetSecureTest, APositionsUserCannotDeleteTheBucketNorWriteAnothersKeys) {
    Station b("B", "", false);
    Secure(b, "pos-b:pw-b-7q2m");
    b.Start();
    b.Link->Publish(2, 1, RecordOf("QA1BBB", 1), {});
    ASSERT_TRUE(PollUntil({&b}, milliseconds(5000), [&] {
        return b.Link->State().Up && b.Link->State().Outbox == 0;
    })) << b.Link->State().LastError;

    struct Quiet : NetSessionEvents {
        void OnEntry(std::string_view, std::string_view, uint64_t, bool) override {}
        void OnTalk(std::string_view) override {}
        void OnConnection(bool) override {}
    } events;
    NetSessionSettings s;
    s.Urls = {Url("pos-a:pw-a-9f3k")};
    s.CaFile = Certs.Path() + "/ca.pem";
    s.Bucket = "TESKALO_APRIL";
    s.TalkSubject = "teskalo.TESKALO_APRIL.talk";
    s.TalkFrom = "A";
    s.RequestTimeoutMs = 500;
    NetSession asA(s, events);
    ASSERT_EQ(asA.Open(), "");
    NetWriteResult foreign = asA.Write("B.2.1", ValueFrom(7, RecordOf("QA1FAKE", 1)), 1, "fake-1");
    EXPECT_EQ(foreign.What, NetWriteResult::Outcome::Failed);
    EXPECT_EQ(foreign.Error.rfind("permissions violation", 0), 0u) << foreign.Error;
    EXPECT_EQ(asA.Write("A.2.1", ValueFrom(7, RecordOf("QA1AAA", 1)), 0, "own-1").What,
              NetWriteResult::Outcome::Stored);
    asA.Close();

    natsOptions* o = nullptr;
    natsConnection* conn = nullptr;
    jsCtx* js = nullptr;
    ASSERT_EQ(natsOptions_Create(&o), NATS_OK);
    const std::string url = Url("pos-a:pw-a-9f3k");
    natsOptions_SetURL(o, url.c_str());
    natsOptions_SetSecure(o, true);
    natsOptions_LoadCATrustedCertificates(o, (Certs.Path() + "/ca.pem").c_str());
    ASSERT_EQ(natsConnection_Connect(&conn, o), NATS_OK);
    jsOptions jo;
    jsOptions_Init(&jo);
    jo.Wait = 500;
    ASSERT_EQ(natsConnection_JetStream(&js, conn, &jo), NATS_OK);
    EXPECT_NE(js_DeleteKeyValue(js, "TESKALO_APRIL"), NATS_OK);
    EXPECT_NE(js_PurgeStream(js, "KV_TESKALO_APRIL", nullptr, nullptr), NATS_OK);
    jsCtx_Destroy(js);
    natsConnection_Destroy(conn);
    natsOptions_Destroy(o);

    b.Poll();
    ASSERT_TRUE(b.Link->State().Up);
    std::this_thread::sleep_for(milliseconds(200));  // what a delete would have sent, if any
    b.Poll();
    Station check("C", "", false);
    Secure(check, "pos-b:pw-b-7q2m");
    check.Start();
    ASSERT_TRUE(PollUntil({&check}, milliseconds(3000), [&] { return check.Has("A.2.1"); }));
    EXPECT_EQ(CallOf(b.Link->OtherContacts().at("A.2.1")), "QA1AAA");
}

}  // namespace
}  // namespace teskalo

namespace teskalo {
namespace {

// A server in operator mode: its accounts and users are JWTs signed by the
// test's own operator and account keys, the users given as credentials files.
class NetCredsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
        if (std::system("command -v openssl python3 >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "openssl or python3 is not installed";
        const std::string make = std::string(TESKALO_SOURCE_DIR) + "/tests/support/make_creds.py " +
                                 Keys.Path() + " >" + Keys.Path() + "/make.log 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        Server.UseConfig(Keys.Path() + "/server.conf");
        ASSERT_TRUE(Server.Start());
    }
    void WithCreds(Station& s, const std::string& user) {
        s.Settings.Net.CredsFile = Keys.Path() + "/" + user + ".creds";
    }

    test::TempDir Store, Keys;
    test::NatsServer Server{Store.Path()};
};

TEST_F(NetCredsTest, ACredentialsFileUserConnectsAndAStrangersIsRefused) {
    Station a("A", Server.Url(), false), b("B", Server.Url(), false);
    WithCreds(a, "pos-a");
    WithCreds(b, "pos-b");
    ASSERT_NO_FATAL_FAILURE(StartAndPassAContact(a, b, "QA1JWT"));

    struct Case {
        const char* Name;
        std::string User;
    } cases[] = {{"a user of an account the server does not know", "stranger"},
                 {"no credentials", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Station s("A", Server.Url(), false);
        if (!c.User.empty()) WithCreds(s, c.User);
        s.Start();
        ASSERT_TRUE(PollUntil({&s}, milliseconds(3000),
                              [&] { return !s.Link->State().LastError.empty(); }));
        EXPECT_FALSE(s.Link->State().Up);
        EXPECT_NE(s.Link->State().LastError.find("authorization violation"), std::string::npos)
            << s.Link->State().LastError;
    }
}

}  // namespace
}  // namespace teskalo

namespace teskalo {
namespace {

// Three servers in one JetStream cluster, the bucket at replicas 3.
class NetClusterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
        for (int i = 0; i < 3; ++i) RoutePorts[i] = test::FreeLoopbackPort();
        for (int i = 0; i < 3; ++i) {
            std::string routes;
            for (int j = 0; j < 3; ++j)
                if (j != i)
                    routes += (routes.empty() ? "\"" : ", \"") +
                              std::string("nats-route://127.0.0.1:") +
                              std::to_string(RoutePorts[j]) + "\"";
            const std::string config = Stores[i].Path() + "/node.conf";
            const std::string text = "server_name: n" + std::to_string(i + 1) +
                                     "\ncluster {\n  name: teskalo\n  listen: 127.0.0.1:" +
                                     std::to_string(RoutePorts[i]) + "\n  routes: [" + routes +
                                     "]\n}\n";
            FILE* f = std::fopen(config.c_str(), "w");
            ASSERT_TRUE(f);
            std::fputs(text.c_str(), f);
            std::fclose(f);
            Nodes[i].UseConfig(config);
        }
    }
    std::string Log(int i) const {
        std::string text, line;
        FILE* f = std::fopen((Stores[i].Path() + "/server.log").c_str(), "r");
        if (!f) return "no log";
        char buf[512];
        while (std::fgets(buf, sizeof buf, f)) text += buf;
        std::fclose(f);
        return text.substr(text.size() > 1500 ? text.size() - 1500 : 0);
    }
    std::vector<std::string> Urls() const {
        return {Nodes[0].Url(), Nodes[1].Url(), Nodes[2].Url()};
    }
    // The bucket has a leader and both other replicas are current, as seen from node 1.
    bool BucketWhole() const {
        natsConnection* conn = nullptr;
        jsCtx* js = nullptr;
        jsStreamInfo* si = nullptr;
        bool whole = false;
        if (natsConnection_ConnectTo(&conn, Nodes[0].Url().c_str()) == NATS_OK &&
            natsConnection_JetStream(&js, conn, nullptr) == NATS_OK &&
            js_GetStreamInfo(&si, js, "KV_TESKALO_APRIL", nullptr, nullptr) == NATS_OK) {
            whole = si->Cluster && si->Cluster->Leader && si->Cluster->ReplicasLen == 2;
            for (int i = 0; whole && i < si->Cluster->ReplicasLen; ++i)
                whole = si->Cluster->Replicas[i]->Current && !si->Cluster->Replicas[i]->Offline;
        }
        if (si) jsStreamInfo_Destroy(si);
        if (js) jsCtx_Destroy(js);
        if (conn) natsConnection_Destroy(conn);
        return whole;
    }
    void Join(Station& s) {
        s.Settings.Net.Urls = Urls();
        s.Settings.Net.Url = Nodes[0].Url();
        s.Settings.Net.Replicas = 3;
        s.Start();
    }

    test::TempDir Stores[3];
    test::NatsServer Nodes[3]{test::NatsServer(Stores[0].Path()),
                              test::NatsServer(Stores[1].Path()),
                              test::NatsServer(Stores[2].Path())};
    int RoutePorts[3] = {};
};

TEST_F(NetClusterTest, APositionFindsALiveNodeAndKeepsPublishingWhenItsNodeIsKilled) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Nodes[i].Start()) << Log(i);
    Station b("B", "", false);
    Join(b);  // makes the bucket at replicas 3 once the cluster has a leader
    ASSERT_TRUE(PollUntil({&b}, milliseconds(30000), [&] {
        return b.Link->State().Up && b.Link->State().BucketWarnings.empty();
    })) << b.Link->State().LastError;

    Nodes[0].Stop();
    Station a("A", "", false);
    Join(a);  // its first URL is down
    auto publish = [&](int from, int to) {
        for (int n = from; n <= to; ++n)
            a.Link->Publish(2, n, RecordOf("QA" + std::to_string(n) + "AAA", n), {});
    };
    publish(1, 5);
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(40000), [&] {
        return b.Link->OtherContacts(2).size() == 5;
    })) << a.Link->State().LastError;
    ASSERT_TRUE(Nodes[0].Start());
    ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(20000), [&] { return BucketWhole(); }));
    // A is on node 2 or 3: each is killed in turn, so one of them was A's.
    for (int node : {1, 2}) {
        const size_t before = b.Link->OtherContacts(2).size();
        Nodes[node].Kill();
        publish(static_cast<int>(before) + 1, static_cast<int>(before) + 3);
        ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(40000),
                              [&] {
                                  return b.Link->OtherContacts(2).size() == before + 3 &&
                                         a.Link->State().Outbox == 0;
                              }))
            << "node " << node + 1 << ": " << a.Link->State().LastError << " outbox "
            << a.Link->State().Outbox << " B has " << b.Link->OtherContacts(2).size();
        ASSERT_TRUE(Nodes[node].Start());
        ASSERT_TRUE(PollUntil({&a, &b}, milliseconds(20000), [&] { return BucketWhole(); }));
    }
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(CallOf(b.Link->OtherContacts().at("A.2." + std::to_string(n))),
                  "QA" + std::to_string(n) + "AAA");
}

}  // namespace
}  // namespace teskalo
