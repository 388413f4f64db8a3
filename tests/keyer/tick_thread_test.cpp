#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "keyer/keyer_fixture.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"

namespace teskalo::test {
namespace {

using TickThreadTest = KeyerFixture;

// The one test with the real thread: the main side appends, aborts, replaces
// and toggles RTS under the guard while the ticks key the line.
TEST_F(TickThreadTest, RunsBesideTheMainLoopsSharedUpdates) {
    InstallTicks(Ctx());
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < end) {
        AppendToQueue(Ctx(), "EE");
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        if (++rounds % 3 == 0) AbortSending(Ctx());
        if (rounds % 5 == 0) ReplaceQueue(Ctx(), "T");
        if (rounds % 7 == 0) ToggleRts(Ctx());
        H.Keys.KeyPressed();
    }
    RemoveTicks(Ctx());
    RemoveTicks(Ctx());
    EXPECT_GT(Regs.Writes, 10);           // the ticks keyed the line
    EXPECT_GE(K().ActiveWorkedTime, 2u);  // and the clock tick ran
}

}  // namespace
}  // namespace teskalo::test
