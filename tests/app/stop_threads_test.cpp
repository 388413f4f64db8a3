// Every way out stops the threads through StopThreads: the ticks first, so
// that nothing keys the line again once it is up, then the key line, then the
// rig, the rotator and the network link.

#include "app/stop_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "keyer/keyer_fixture.h"
#include "keyer/ticks.h"

namespace teskalo::test {
namespace {

using StopThreadsTest = KeyerFixture;

// What held when a step was done.
struct Seen {
    StopStep Step;
    bool TicksRunning, PortInstalled, KeyUpAndSilent;
    bool operator==(const Seen&) const = default;
};

TEST_F(StopThreadsTest, StopsTheTicksBeforeTheKeyLineAndTheKeyLineBeforeTheLinks) {
    K().CwSendQueue = "TTTTTTTTTT";
    InstallTicks(Ctx());
    bool down = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!down && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TickGuard guard(Ctx().TickMutex);
        down = KeyIsDown();
    }
    ASSERT_TRUE(down) << "the ticks never keyed the line";

    std::vector<Seen> seen;
    StopThreads(Ctx(), [&](StopStep step) {
        const bool upAndSilent = !KeyIsDown() && !Tone.On;
        // The thread may have stopped on a key-down or a gap: either is right here.
        seen.push_back({step, Ctx().Ticks.Running(), Ctx().Ports.Driver != nullptr,
                        step == StopStep::Ticks || upAndSilent});
    });
    const std::vector<Seen> expected{
        {StopStep::Ticks, false, true, true}, {StopStep::KeyLine, false, false, true},
        {StopStep::Rig, false, false, true},  {StopStep::Rotator, false, false, true},
        {StopStep::Net, false, false, true},
    };
    EXPECT_EQ(seen, expected);

    StopThreads(Ctx());  // a second way out after the first: nothing left to stop
    EXPECT_FALSE(Ctx().Ticks.Running());
    EXPECT_FALSE(KeyIsDown());
}

}  // namespace
}  // namespace teskalo::test
