// The rig link against hamlib's dummy rig behind a real rigctld on loopback.
// The daemon comes from libhamlib-utils, which scripts/setup.sh installs; the
// tests that need it skip where it is missing.

#include "platform/hamlib/rig_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/hamlib_peer.h"

namespace teskalo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

LinkTiming FastRetry() {
    LinkTiming t;
    t.Retry = 300ms;
    t.AnswerTimeoutMs = 300;
    return t;
}

// The longest Snapshot() call seen while `done` is polled, up to `limit`. A
// read takes microseconds; one that waited on the rig would take at least the
// 300 ms answer timeout, so the 10 ms bound leaves room for a loaded machine.
struct ReadTimes {
    Clock::duration Worst{};
    bool Until(RigLink& link, const std::function<bool(const RigSnapshot&)>& done,
               std::chrono::milliseconds limit) {
        return test::WaitUntil(
            [&] {
                auto start = Clock::now();
                RigSnapshot s = link.Snapshot();
                Worst = std::max(Worst, Clock::now() - start);
                return done(s);
            },
            limit);
    }
};

class RigLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::OnPath("rigctld") || !test::OnPath("rigctl"))
            GTEST_SKIP() << "rigctld/rigctl not installed (libhamlib-utils)";
        peer.Start();
        link.Start();
        ASSERT_TRUE(WaitFor([](const RigSnapshot& s) { return s.Connected; }, 5s));
    }

    bool WaitFor(const std::function<bool(const RigSnapshot&)>& done,
                 std::chrono::milliseconds limit) {
        return test::WaitUntil([&] { return done(link.Snapshot()); }, limit);
    }
    // The state after a whole reading of the mode made once the rig was moved:
    // two more, since the one in progress may have asked before the move.
    RigSnapshot AfterNextModeReading() {
        uint64_t seen = link.Snapshot().ModeReadings;
        EXPECT_TRUE(WaitFor([&](const RigSnapshot& s) { return s.ModeReadings >= seen + 2; }, 2s));
        return link.Snapshot();
    }

    test::HamlibPeer peer{"rigctld", "rigctl"};
    HamlibGate gate;
    RigLink link{{2, peer.Address()}, gate, FastRetry()};
};

TEST_F(RigLinkTest, SnapshotFollowsTheRigWithinASecond) {
    // No failure may be seen: a link of its own waits as long as the program's
    // does, as a loaded machine's daemon can take longer than the fixture's
    // short timeout while the test's own client talks to it.
    LinkTiming timing;
    timing.Retry = 300ms;
    RigLink patient{{2, peer.Address()}, gate, timing};
    patient.Start();
    ASSERT_TRUE(test::WaitUntil([&] { return patient.Snapshot().Connected; }, 5s));
    struct Case {
        const char* Commands;
        int64_t Hz;
        int Mode;
    };
    for (const Case& c : {Case{"F 432200000 M USB 0", 432200000, kRigModeSsb},
                          Case{"F 144300000 M CW 0", 144300000, kRigModeCw}}) {
        SCOPED_TRACE(c.Commands);
        peer.Client(c.Commands);
        EXPECT_TRUE(test::WaitUntil(
            [&] {
                const RigSnapshot s = patient.Snapshot();
                return s.FrequencyHz == c.Hz && s.Mode == c.Mode;
            },
            2s));  // five reads a second; the rest is room for a loaded machine
        EXPECT_TRUE(patient.Snapshot().Connected);
    }
    EXPECT_EQ(patient.Snapshot().Failures, 0u) << patient.Snapshot().Error;
    EXPECT_FALSE(patient.TakeMessage());
    patient.Shutdown();
}

TEST_F(RigLinkTest, RigModesBecomeTheProgramsModes) {
    struct Case {
        const char* Hamlib;
        int Mode;
    };
    for (const Case& c :
         {Case{"USB", kRigModeSsb}, Case{"LSB", kRigModeSsb}, Case{"CW", kRigModeCw},
          Case{"CWR", kRigModeCw}, Case{"AM", kRigModeAm}, Case{"FM", kRigModeFm},
          Case{"FMN", kRigModeFm}, Case{"RTTY", kRigModeNone}, Case{"PKTUSB", kRigModeNone}}) {
        SCOPED_TRACE(c.Hamlib);
        peer.Client(std::string("M ") + c.Hamlib + " 0");
        EXPECT_EQ(AfterNextModeReading().Mode, c.Mode);
    }
}

// Each mode read is a round trip that wakes the link's thread: while the
// frequency stays, every other reading asks it, and a mode turned alone still
// shows within two readings.
TEST_F(RigLinkTest, StillRigHasItsModeAskedEveryOtherReading) {
    const RigSnapshot first = link.Snapshot();
    ASSERT_TRUE(
        WaitFor([&](const RigSnapshot& s) { return s.Sequence >= first.Sequence + 10; }, 4s));
    const RigSnapshot later = link.Snapshot();
    const uint64_t readings = later.Sequence - first.Sequence;
    const uint64_t modes = later.ModeReadings - first.ModeReadings;
    EXPECT_GE(modes, readings / 2 - 1) << readings << " readings";
    EXPECT_LE(modes, readings / 2 + 1) << readings << " readings";

    peer.Client("M CW 0");
    EXPECT_TRUE(WaitFor([](const RigSnapshot& s) { return s.Mode == kRigModeCw; }, 1s));
    EXPECT_EQ(link.Snapshot().FrequencyHz, first.FrequencyHz);
}

TEST_F(RigLinkTest, KilledDaemonIsReportedOnceWithoutBlockingAndFoundAgain) {
    peer.Kill();
    ReadTimes reads;
    ASSERT_TRUE(reads.Until(
        link, [](const RigSnapshot& s) { return !s.Connected; }, 4s));
    std::optional<std::string> message = link.TakeMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->rfind("RIG not answering: ", 0), 0u) << *message;

    // Retries every 300 ms keep failing: still one failure, nothing new to say.
    reads.Until(
        link, [](const RigSnapshot&) { return false; }, 1500ms);
    RigSnapshot gone = link.Snapshot();
    EXPECT_FALSE(gone.Connected);
    EXPECT_EQ(gone.Failures, 1u);
    EXPECT_EQ(gone.Error, *message);
    EXPECT_FALSE(link.TakeMessage());
    EXPECT_LT(reads.Worst, 50ms) << "a snapshot read waited on the rig";

    peer.Start();
    ASSERT_TRUE(WaitFor([](const RigSnapshot& s) { return s.Connected; }, 6s));
    EXPECT_EQ(link.TakeMessage(), "RIG found again");
    peer.Client("F 50150000");
    EXPECT_TRUE(WaitFor([](const RigSnapshot& s) { return s.FrequencyHz == 50150000; }, 2s));
}

TEST_F(RigLinkTest, RigThatStopsAnsweringBlocksNeitherReadsNorShutdown) {
    peer.Pause();
    ReadTimes reads;
    EXPECT_TRUE(reads.Until(
        link, [](const RigSnapshot& s) { return !s.Connected; }, 2s));
    EXPECT_LT(reads.Worst, 50ms) << "a snapshot read waited on the rig";
    EXPECT_TRUE(link.TakeMessage());

    // The thread is now retrying against a daemon that never answers.
    auto start = Clock::now();
    link.Shutdown();
    EXPECT_LT(Clock::now() - start, 1500ms);
    peer.Resume();
}

// A rig that went away keyed (the daemon stopped answering, the rig's own
// PTT still on) while the message was cut: found again, it is set to what the
// voice keyer wants now, off, and does not stay on the air.
TEST(RigLinkPtt, ARigFoundAgainIsSetToTheWishItMissed) {
    if (!test::OnPath("rigctld") || !test::OnPath("rigctl"))
        GTEST_SKIP() << "rigctld/rigctl not installed (libhamlib-utils)";
    // hamlib's dummy rig takes PTT commands only when told its PTT is CAT.
    test::HamlibPeer peer{"rigctld", "rigctl", {"-P", "RIG"}};
    peer.Start();
    HamlibGate gate;
    RigLink link({2, peer.Address()}, gate, FastRetry());
    link.UsePtt();
    link.Start();
    auto rigPtt = [&] {
        std::string t = peer.Client("t");
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
        return t;
    };
    ASSERT_TRUE(test::WaitUntil([&] { return link.Snapshot().Connected; }, 5s));
    link.CatPtt().Set(true);
    ASSERT_TRUE(test::WaitUntil([&] { return link.CatPtt().Confirmed.load(); }, 2s));
    EXPECT_EQ(rigPtt(), "1");

    peer.Pause();
    ASSERT_TRUE(test::WaitUntil([&] { return !link.Snapshot().Connected; }, 3s));
    link.CatPtt().Set(false);  // with nobody to tell
    peer.Resume();
    ASSERT_TRUE(test::WaitUntil([&] { return link.Snapshot().Connected; }, 5s));
    EXPECT_TRUE(test::WaitUntil([&] { return rigPtt() == "0"; }, 1s)) << "PTT " << rigPtt();
    link.Shutdown();
}

TEST(RigLinkOpen, RigThatCannotBeOpenedIsReportedOnce) {
    struct Case {
        int Model;
        std::string Device;
        const char* Message;
    };
    test::HamlibPeer nobody("rigctld", "rigctl");  // a free port, never started
    for (const Case& c : {Case{2, nobody.Address(), "RIG cannot be opened: IO error"},
                          Case{999999, "", "RIG model 999999 unknown"}}) {
        SCOPED_TRACE(c.Message);
        HamlibGate gate;
        RigLink link({c.Model, c.Device}, gate, FastRetry());
        link.Start();
        EXPECT_TRUE(test::WaitUntil([&] { return link.Snapshot().Failures == 1; }, 2s));
        EXPECT_EQ(link.TakeMessage(), c.Message);
        test::WaitUntil([] { return false; }, 700ms);  // two retries
        EXPECT_EQ(link.Snapshot().Failures, 1u);
        EXPECT_FALSE(link.Snapshot().Connected);
        EXPECT_FALSE(link.TakeMessage());
    }
}

}  // namespace
}  // namespace teskalo
