// The rotator link against hamlib's dummy rotator behind a real rotctld on
// loopback (libhamlib-utils, installed by scripts/setup.sh; skipped where it
// is missing). The dummy turns about 6 degrees a second from 0.

#include "platform/hamlib/rotator_link.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/hamlib/rig_link.h"
#include "support/hamlib_peer.h"

namespace teskalo {
namespace {

using namespace std::chrono_literals;

class RotatorLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::OnPath("rotctld") || !test::OnPath("rotctl"))
            GTEST_SKIP() << "rotctld/rotctl not installed (libhamlib-utils)";
        peer.Start();
        link.Start();
        ASSERT_TRUE(WaitFor([](const RotatorSnapshot& s) { return s.Connected; }, 5s));
    }

    bool WaitFor(const std::function<bool(const RotatorSnapshot&)>& done,
                 std::chrono::milliseconds limit) {
        return test::WaitUntil([&] { return done(link.Snapshot()); }, limit);
    }
    // The azimuth the daemon itself reports.
    double PeerAzimuth() { return std::strtod(peer.Client("p").c_str(), nullptr); }

    static LinkTiming FastRetry() {
        LinkTiming t;
        t.Retry = 300ms;
        t.AnswerTimeoutMs = 300;
        return t;
    }

    test::HamlibPeer peer{"rotctld", "rotctl"};
    HamlibGate gate;
    RotatorLink link{{2, peer.Address()}, gate, FastRetry()};
};

TEST_F(RotatorLinkTest, TurnsToTheAzimuthAndStandsThere) {
    ASSERT_EQ(link.TurnTo(12.0), RotatorLink::Turn::Asked);
    EXPECT_TRUE(WaitFor([](const RotatorSnapshot& s) { return s.Moving; }, 1s));
    ASSERT_TRUE(WaitFor([](const RotatorSnapshot& s) { return !s.Moving; }, 6s));
    RotatorSnapshot s = link.Snapshot();
    EXPECT_NEAR(s.Azimuth, 12.0, 1.0);
    EXPECT_DOUBLE_EQ(s.TargetAzimuth, 12.0);
    EXPECT_NEAR(PeerAzimuth(), 12.0, 1.0);
}

TEST_F(RotatorLinkTest, StopHaltsATurn) {
    ASSERT_EQ(link.TurnTo(90.0), RotatorLink::Turn::Asked);
    ASSERT_TRUE(WaitFor([](const RotatorSnapshot& s) { return s.Moving && s.Azimuth > 3.0; }, 3s));
    link.Stop();
    ASSERT_TRUE(WaitFor([](const RotatorSnapshot& s) { return !s.Moving; }, 1s));
    double stopped = PeerAzimuth();
    std::this_thread::sleep_for(500ms);  // the dummy would have turned 3 more degrees
    EXPECT_NEAR(PeerAzimuth(), stopped, 0.05);
    EXPECT_LT(stopped, 30.0);
    EXPECT_NEAR(link.Snapshot().Azimuth, stopped, 1.0);
}

TEST_F(RotatorLinkTest, KilledDaemonIsReportedOnceAndFoundAgain) {
    peer.Kill();
    ASSERT_TRUE(WaitFor([](const RotatorSnapshot& s) { return !s.Connected; }, 3s));
    std::optional<std::string> message = link.TakeMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->rfind("ROTATOR not answering: ", 0), 0u) << *message;
    EXPECT_EQ(link.TurnTo(45.0), RotatorLink::Turn::NotConnected);
    EXPECT_FALSE(link.TakeMessage());
    EXPECT_EQ(link.Snapshot().Failures, 1u);

    peer.Start();
    ASSERT_TRUE(WaitFor([](const RotatorSnapshot& s) { return s.Connected; }, 3s));
    EXPECT_EQ(link.TakeMessage(), "ROTATOR found again");
    EXPECT_EQ(link.TurnTo(3.0), RotatorLink::Turn::Asked);
    EXPECT_TRUE(WaitFor(
        [](const RotatorSnapshot& s) { return !s.Moving && std::abs(s.Azimuth - 3.0) <= 1.0; },
        3s));
}

// The two links take turns at hamlib: a rig that stops answering holds the
// gate for its timeouts, yet the rotator still turns and nothing deadlocks.
TEST_F(RotatorLinkTest, TurnsWhileTheRigOnTheSameGateStopsAnswering) {
    if (!test::OnPath("rigctld") || !test::OnPath("rigctl"))
        GTEST_SKIP() << "rigctld/rigctl not installed (libhamlib-utils)";
    test::HamlibPeer rigPeer("rigctld", "rigctl");
    rigPeer.Start();
    RigLink rig({2, rigPeer.Address()}, gate, FastRetry());
    rig.Start();
    ASSERT_TRUE(test::WaitUntil([&] { return rig.Snapshot().Connected; }, 5s));

    rigPeer.Pause();
    ASSERT_EQ(link.TurnTo(10.0), RotatorLink::Turn::Asked);
    EXPECT_TRUE(test::WaitUntil([&] { return !rig.Snapshot().Connected; }, 2s));
    EXPECT_TRUE(WaitFor(
        [](const RotatorSnapshot& s) { return !s.Moving && std::abs(s.Azimuth - 10.0) <= 1.0; },
        6s));
    rig.Shutdown();
    link.Shutdown();
    rigPeer.Resume();
}

// A rig behind a listener that takes the connection and never answers keeps
// the rig link opening and timing out; the rotator's turn still starts within
// 150 ms every time, as the rig never holds hamlib through a timeout.
TEST_F(RotatorLinkTest, TurnsAtOnceWhileTheRigIsSilent) {
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(listen(silent, 8), 0);
    socklen_t len = sizeof at;
    getsockname(silent, reinterpret_cast<sockaddr*>(&at), &len);
    RigLink rig({2, "127.0.0.1:" + std::to_string(ntohs(at.sin_port))}, gate, FastRetry());
    rig.Start();
    std::chrono::milliseconds worst{0};
    for (int i = 0; i < 10; ++i) {
        const double target = i % 2 ? 2.0 : 4.0;
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_EQ(link.TurnTo(target), RotatorLink::Turn::Asked);
        ASSERT_TRUE(WaitFor(
            [&](const RotatorSnapshot& s) { return s.Moving && s.TargetAzimuth == target; }, 2s));
        worst = std::max(worst, std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - asked));
        std::this_thread::sleep_for(170ms);  // another moment of the rig's retries
    }
    EXPECT_LE(worst.count(), 150);
    EXPECT_FALSE(rig.Snapshot().Connected);
    rig.Shutdown();
    close(silent);
}

// The range as the rotator reports it: a -180..180 rotator reaches a bearing
// west of south as a negative azimuth, a rotator that cannot reach it is not
// asked, and a command it refuses is told while the link stays.
TEST(RotatorRange, BearingsAreSentInsideTheRotatorsRange) {
    if (!test::OnPath("rotctld") || !test::OnPath("rotctl"))
        GTEST_SKIP() << "rotctld/rotctl not installed (libhamlib-utils)";
    test::HamlibPeer half{"rotctld", "rotctl", {"-C", "min_az=-180,max_az=180"}};
    test::HamlibPeer east{"rotctld", "rotctl", {"-C", "min_az=0,max_az=180"}};
    half.Start();
    east.Start();
    HamlibGate gate;
    RotatorLink toHalf{{2, half.Address()}, gate}, toEast{{2, east.Address()}, gate};
    toHalf.Start();
    toEast.Start();
    auto connected = [](const RotatorLink& l) { return l.Snapshot().Connected; };
    ASSERT_TRUE(test::WaitUntil([&] { return connected(toHalf) && connected(toEast); }, 5s));
    EXPECT_DOUBLE_EQ(toHalf.Snapshot().MinAzimuth, -180.0);
    EXPECT_DOUBLE_EQ(toEast.Snapshot().MaxAzimuth, 180.0);

    EXPECT_EQ(toEast.TurnTo(285.7), RotatorLink::Turn::OutOfRange);
    EXPECT_EQ(toEast.TurnTo(10, 95), RotatorLink::Turn::Asked);  // elevation 0..90 only
    ASSERT_TRUE(test::WaitUntil([&] { return toEast.Snapshot().Sequence > 0; }, 1s));
    std::optional<std::string> refusal;
    ASSERT_TRUE(test::WaitUntil([&] { return (refusal = toEast.TakeMessage()).has_value(); }, 2s));
    EXPECT_EQ(*refusal, "ROTATOR refused the turn: Invalid parameter");
    EXPECT_TRUE(toEast.Snapshot().Connected);
    EXPECT_EQ(toEast.Snapshot().Failures, 0u);

    // The dummy turns about 6 degrees a second: -74.3 is some 13 s away.
    ASSERT_EQ(toHalf.TurnTo(285.7), RotatorLink::Turn::Asked);
    ASSERT_TRUE(test::WaitUntil([&] { return toHalf.Snapshot().Moving; }, 1s));
    ASSERT_TRUE(test::WaitUntil([&] { return !toHalf.Snapshot().Moving; }, 20s));
    EXPECT_NEAR(std::strtod(half.Client("p").c_str(), nullptr), -74.3, 1.0);
    const RotatorSnapshot s = toHalf.Snapshot();
    EXPECT_NEAR(s.Azimuth, 285.7, 1.0);
    EXPECT_DOUBLE_EQ(s.TargetAzimuth, 285.7);
    EXPECT_TRUE(s.Connected);
    EXPECT_EQ(s.Failures, 0u);
    EXPECT_FALSE(toHalf.TakeMessage());
}

}  // namespace
}  // namespace teskalo
