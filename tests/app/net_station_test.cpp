// Two positions of one log, each the real program headless on its own
// directory, linked through a nats-server of the test's own.

#include "app/net_station.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "support/nats_server.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

struct Position : test::RunningStation {
    Position(const std::string& name, const std::string& url) {
        Ctx.Net.ReadConfig = [name, url] {
            NetConfigResult r;
            r.Config.Enabled = true;
            r.Config.Url = url;
            r.Config.Urls = {url};
            r.Config.Position = name;
            return r;
        };
    }
    // Starts the entry loop again at the CALL field of the row where the keys
    // ran out, with the keys added since.
    void Continue() {
        try {
            RunEntryLoop(Ctx);
        } catch (const test::ScriptExhausted&) {
        }
    }
    int16_t Points(int n) {
        std::string r = ReadFile("APRIL.144").substr(static_cast<size_t>(n - 1) * 56, 56);
        return static_cast<int16_t>(static_cast<uint8_t>(r[52]) | static_cast<uint8_t>(r[53]) << 8);
    }
};

// Polls as the key wait does until `done` holds or five seconds are over.
bool PollUntil(std::initializer_list<Position*> positions, const std::function<bool()>& done) {
    auto until = Clock::now() + milliseconds(5000);
    for (;;) {
        for (Position* p : positions) PollNetLink(p->Ctx);
        if (done()) return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
}

class NetStationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
        ASSERT_TRUE(Server.Start());
    }
    test::TempDir Store;
    test::NatsServer Server{Store.Path()};
};

TEST_F(NetStationTest, AContactStoredAtOnePositionIsADupeAtTheOther) {
    Position a("A", Server.Url()), b("B", Server.Url());
    a.Contact("QA9AAA", "JO70FD");
    EXPECT_EQ(a.Run(), -1);
    EXPECT_EQ(a.ReadFile("APRIL.144").size(), 56u) << "the band log is written as ever";

    // B has typed part of the call when A's contact arrives: the CHK list
    // shows it at once, and the call is a dupe.
    const auto& others = b.Ctx.Net.Others;
    b.Keys.Type("QA9").Until("A's contact", [&] { return others.count("A.2.1") > 0; });
    b.Keys.Do([&] { EXPECT_EQ(b.Row(19, 3, 10), "QA9AAA A"); });
    b.Keys.Type("AAA").Enter().Do([&] {
        EXPECT_NE(b.Row(19).find("QA9AAA 59  144M JO70FD SSB 1114 by A"), std::string::npos)
            << b.Row(19);
        EXPECT_TRUE(b.Ctx.Entry.DupeFlag);
    });
    b.Keys.Enter().Enter().Type("JO70FD").Enter();
    EXPECT_EQ(b.Run(), -1);
    EXPECT_EQ(b.Points(1), 0) << "a dupe scores nothing";

    const NetLink& link = *a.Ctx.Net.Link;
    a.Keys.Until("B's contact, nothing left to send", [&] {
        return a.Ctx.Net.Others.count("B.2.1") > 0 && link.State().Up && link.State().Outbox == 0;
    });
    a.Continue();
    EXPECT_EQ(a.Row(6, 53, 60), "  NET UP");
    EXPECT_EQ(a.Row(5, 54, 60), std::string(7, ' '));
}

TEST_F(NetStationTest, TheReceivedNumberGoesWithTheContact) {
    Position a("A", Server.Url()), b("B", Server.Url());
    a.WriteFile("APRIL.SET", "SERIAL=ON\r\n");
    a.Keys.Type("QA9AAA").Enter().Enter().Enter().Type("015").Enter().Type("JO70FD").Enter();
    EXPECT_EQ(a.Run(), -1);
    EXPECT_EQ(b.Run(), -1);
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return b.Ctx.Net.Others.count("A.2.1") > 0; }));
    EXPECT_EQ(b.Ctx.Net.Link->OtherContacts().at("A.2.1").Value.Extras.Rcvd, "015");
}

// A contact in the band log that never reached the outbox (killed between
// the two fsyncs, or logged without the network) goes out at the next start,
// with its extras.
TEST_F(NetStationTest, TheBandLogsAreSentAgainAtTheStart) {
    Position offline("A", Server.Url()), b("B", Server.Url());
    offline.Ctx.Net.ReadConfig = [] { return NetConfigResult{}; };
    offline.WriteFile("APRIL.SET", "SERIAL=ON\r\n");
    offline.Keys.Type("QA9AAA").Enter().Enter().Enter().Type("015").Enter().Type("JO70FD").Enter();
    EXPECT_EQ(offline.Run(), -1);

    Position a("A", Server.Url());
    for (const char* file : {"APRIL.144", "APRIL.QSX", "APRIL.SET"})
        a.WriteFile(file, offline.ReadFile(file));
    EXPECT_EQ(a.Run(), -1);
    EXPECT_EQ(b.Run(), -1);
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return b.Ctx.Net.Others.count("A.2.1") > 0; }));
    const NetContact& c = b.Ctx.Net.Link->OtherContacts().at("A.2.1");
    EXPECT_EQ(DeserializeQso(c.Value.Record.data()).Call.Str(), "QA9AAA");
    EXPECT_EQ(c.Value.Extras.Rcvd, "015");
}

// The microwave bands share one file: a contact revised while another of
// them is selected keeps the band it was logged on.
TEST_F(NetStationTest, ARevisedMicrowaveContactKeepsItsBand) {
    Position a("A", Server.Url()), b("B", Server.Url());
    a.Keys.Ext(key::kAlt1 + 3);
    a.Contact("QA9MW", "JO70FD");
    a.Keys.Ext(key::kAlt1 + 7).Ext(key::kUp).Enter().Enter().Enter().Type("JO60AA").Enter();
    EXPECT_EQ(a.Run(), -1);
    EXPECT_EQ(b.Run(), -1);
    ASSERT_TRUE(PollUntil({&a, &b}, [&] {
        auto it = b.Ctx.Net.Others.find("A.4.1");
        return it != b.Ctx.Net.Others.end() && it->second.Record.Loc.Str() == "JO60AA";
    }));
    EXPECT_EQ(b.Ctx.Net.Others.size(), 1u);
    EXPECT_EQ(b.Ctx.Net.Others.at("A.4.1").Record.Band.Str(), "1.3G");
}

// A full disk under the outbox is a failed write like any other: told, the
// contact kept, the run going on, and the contact sent once the disk has room.
TEST_F(NetStationTest, AnOutboxThatCannotBeWrittenKeepsTheContactUntilItCan) {
    Position a("A", Server.Url()), b("B", Server.Url());
    EXPECT_EQ(b.Run(), -1);
    a.Keys.Do([&] { a.FileFaults.FailWritesTo("APRIL.OUT", ENOSPC); });
    a.Contact("QA9AAA", "JO70FD");
    a.Keys.Do([&] {
        EXPECT_NE(a.Row(25).find("Cannot write APRIL.OUT: No space left on device"),
                  std::string::npos)
            << a.Row(25);
        EXPECT_EQ(a.ReadFile("APRIL.144").size(), 56u) << "the band log is written as ever";
        EXPECT_TRUE(a.Ctx.Unsaved.Outbox);
        EXPECT_EQ(a.Ctx.Net.Link->State().Outbox, 1u) << "the kept contact counts as waiting";
    });
    a.Contact("QA9BBB", "JO70FD");  // still failing: the run goes on
    a.Keys.Do([&] {
        EXPECT_EQ(a.ReadFile("APRIL.144").size(), 112u);
        a.FileFaults.StopFailingWrites();
    });
    a.Contact("QA9CCC", "JO70FD");
    a.Keys.Do([&] { EXPECT_FALSE(a.Ctx.Unsaved.Outbox); });
    EXPECT_EQ(a.Run(), -1);
    EXPECT_NE(a.Row(25).find("Saved: every file is written again"), std::string::npos) << a.Row(25);
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return b.Ctx.Net.Others.size() == 3; }));
    EXPECT_EQ(b.Ctx.Net.Others.at("A.2.1").Record.Call.Str(), "QA9AAA");
    EXPECT_EQ(b.Ctx.Net.Others.at("A.2.2").Record.Call.Str(), "QA9BBB");
    EXPECT_EQ(b.Ctx.Net.Others.at("A.2.3").Record.Call.Str(), "QA9CCC");
}

TEST(NetSettings, RefusedSettingsStopTheStart) {
    test::RunningStation s;
    s.Ctx.Net.ReadConfig = [] {
        return NetConfigResult{{}, "TESKALO_NET must be nats://HOST:PORT"};
    };
    try {
        s.Run();
        FAIL() << "started";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "network settings refused: TESKALO_NET must be nats://HOST:PORT");
    }
    EXPECT_FALSE(s.FileExists("APRIL.NET"));
}

TEST(NetSettings, WithoutANetworkNothingIsOpenedOrShown) {
    test::RunningStation s;
    s.Ctx.Net.ReadConfig = [] { return NetConfigResult{}; };
    s.Contact("QA9AAA", "JO70FD");
    EXPECT_EQ(s.Run(), -1);
    EXPECT_FALSE(s.Ctx.Net.Link);
    EXPECT_EQ(s.Row(6, 53, 60), std::string(8, ' '));
    EXPECT_FALSE(s.FileExists("APRIL.OUT"));
}

}  // namespace
}  // namespace teskalo
