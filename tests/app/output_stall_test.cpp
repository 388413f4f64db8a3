// A terminal that takes no output while the CQ loop keys the transmitter.

#include "app/output_stall.h"

#include <gtest/gtest.h>

#include "app/keyer_display.h"
#include "keyer/cq_loop.h"
#include "keyer/fkey_messages.h"
#include "keyer/message_fixture.h"

namespace teskalo::test {
namespace {

using namespace std::chrono_literals;
using OutputStallTest = MessageFixture;

std::string LoopState(const Harness& h) {
    return h.Row(8, 47, 56);  // behind "F1 LOOP   :  "
}

TEST_F(OutputStallTest, ThirtySecondsStopTheCqLoopWhichIsToldOnceTheScreenIsBack) {
    ShowCqLoopState(Ctx(), ToggleCqLoop(Ctx(), ""));
    ASSERT_GT(ClockTicksUntilCq(100), 0);
    Tick(100);  // a CQ call going out
    ASSERT_FALSE(K().CwSendQueue.Empty());
    // The CALL field waits for a key.
    Ctx().Con.Window(2, 10, 60, 17);
    Ctx().Con.GotoXY(14, 3);

    WatchOutputStall(Ctx(), 29'999ms);
    EXPECT_TRUE(K().CqLoopEnabled);
    WatchOutputStall(Ctx(), 30s);
    EXPECT_FALSE(K().CqLoopEnabled);
    EXPECT_EQ(Queue(), " ");
    EXPECT_FALSE(KeyIsDown());
    Line.clear();
    Tick(11 * 18 * 10);  // ten seconds: no call starts again
    EXPECT_TRUE(Marks().empty());

    // Nothing is drawn while the terminal takes nothing, nor under a popup.
    WatchOutputStall(Ctx(), 45s);
    EXPECT_EQ(LoopState(H), "ON 3 sec. ");
    Ctx().Popups.OpenPopup(Ctx().Con, 20, 3, 40, 6, "", 79, 78);
    WatchOutputStall(Ctx(), 0ms);
    EXPECT_EQ(H.Row(25, 3, 37), std::string(35, ' '));
    Ctx().Popups.ClosePopup(Ctx().Con);

    WatchOutputStall(Ctx(), 0ms);
    EXPECT_EQ(H.Row(25, 3, 37), "  CQ loop off: screen frozen 30 s  ");
    EXPECT_EQ(LoopState(H), "OFF       ");
    EXPECT_EQ(Ctx().Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(Ctx().Con.WhereX(), 14);
    EXPECT_EQ(Ctx().Con.WhereY(), 3);
    // Said once.
    H.Screen.Fill(Cell{});
    WatchOutputStall(Ctx(), 0ms);
    EXPECT_EQ(H.Row(25, 3, 37), std::string(35, ' '));
}

// A message the operator sent is not the program sending on its own.
TEST_F(OutputStallTest, WithoutTheCqLoopNothingIsStopped) {
    SendFKey(Ctx(), key::kF1 + 2);
    const std::string queued = Queue();
    ASSERT_FALSE(queued.empty());
    WatchOutputStall(Ctx(), 60s);
    EXPECT_EQ(Queue(), queued);
    WatchOutputStall(Ctx(), 0ms);
    EXPECT_EQ(H.Row(25, 3, 37), std::string(35, ' '));
}

}  // namespace
}  // namespace teskalo::test
