#include "screen/screen_saver.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/screen_pattern.h"

namespace teskalo {
namespace {

using test::FillPattern;
using test::Snapshot;

constexpr int kCells = kScreenColumns * kScreenRows;
const std::string kBanner = "V/U/SHF TESKALO ver 3.4\xE1  op.";  // 29 characters, ß is CP437 225

// What one frame shows when the saver waits: the visible cells and the wait.
struct Frame {
    int First = -1;  // cell index of the first visible cell
    std::string Text;
    uint8_t Colour = 0;
    bool OneRun = true;  // visible cells contiguous and of one colour
    uint32_t Delay = 0;
    int Row() const { return First / kScreenColumns + 1; }
    int Column() const { return First % kScreenColumns + 1; }
};

Frame ReadFrame(const ScreenArray& screen, uint32_t delay) {
    Frame f;
    f.Delay = delay;
    int last = -2;
    for (int i = 0; i < kCells; ++i) {
        Cell c = screen.Get(i % kScreenColumns, i / kScreenColumns);
        if (c.Attr == 0) continue;
        if (f.First < 0) {
            f.First = i;
            f.Colour = c.Attr;
        } else if (i != last + 1 || c.Attr != f.Colour) {
            f.OneRun = false;
        }
        f.Text.push_back(static_cast<char>(c.Char));
        last = i;
    }
    return f;
}

class ScreenSaverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FillPattern(h.Screen);
        h.Ctx.Random.seed(4711);
        h.Ctx.DelayMs = [this](uint32_t ms) {
            frames.push_back(ReadFrame(h.Screen, ms));
            if (OnFrame) OnFrame();
        };
    }

    test::Harness h;
    std::vector<Frame> frames;
    std::function<void()> OnFrame;
};

TEST_F(ScreenSaverTest, RestoresScreenExactlyAndLeavesKeyWaiting) {
    h.Con.Window(2, 10, 60, 17);
    h.Con.GotoXY(14, 3);
    h.Con.SetTextAttr(0x2F);
    h.Con.SetCursorShape(CursorShape::Block);
    const std::vector<Cell> before = Snapshot(h.Screen);
    // The clock tick goes on writing the top row while the saver runs.
    OnFrame = [this] {
        for (int i = 0; i < 8; ++i)
            h.Screen.SetChar(72 + i, 0, static_cast<uint8_t>("08:07:09"[i]));
    };
    h.Keys.Pause(3).Type("q");

    ScreenSaver(h.Ctx, kBanner + "QA1AB");

    EXPECT_EQ(frames.size(), 4u);  // one frame per poll that found no key, and the last
    EXPECT_EQ(Snapshot(h.Screen), before);
    EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(h.Con.WhereX(), 14);
    EXPECT_EQ(h.Con.WhereY(), 3);
    EXPECT_EQ(h.Con.TextAttr(), 0x2F);
    EXPECT_EQ(h.Con.GetCursorShape(), CursorShape::Block);
    ASSERT_TRUE(h.Keys.KeyPressed());
    EXPECT_EQ(h.Keys.Read(), Char('q'));
}

TEST_F(ScreenSaverTest, KeyAlreadyWaitingStillShowsOneFrame) {
    const std::vector<Cell> before = Snapshot(h.Screen);
    h.Keys.Ext(key::kF1);
    ScreenSaver(h.Ctx, kBanner);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(Snapshot(h.Screen), before);
    EXPECT_EQ(h.Keys.Read(), Ext(key::kF1));
}

TEST_F(ScreenSaverTest, LineFallsRowByRowThenMovesToNewPlace) {
    h.Keys.Pause(26).Type("A");  // 27 frames: a whole fall and two of the next
    ScreenSaver(h.Ctx, kBanner);
    ASSERT_EQ(frames.size(), 27u);

    const Frame& top = frames[0];
    const int p = top.First - 1;  // the cell before the text
    EXPECT_GE(top.Column(), 3);
    EXPECT_LE(top.Column(), 52);
    EXPECT_EQ(top.Delay, static_cast<uint32_t>(2500 / p + 140));
    for (int i = 0; i < 25; ++i) {
        const Frame& f = frames[static_cast<size_t>(i)];
        EXPECT_TRUE(f.OneRun) << "frame " << i;
        EXPECT_EQ(f.Text, kBanner) << "frame " << i;
        EXPECT_EQ(f.Row(), i + 1) << "frame " << i;
        EXPECT_EQ(f.Column(), top.Column()) << "frame " << i;
        EXPECT_EQ(f.Colour, top.Colour) << "frame " << i;
        EXPECT_EQ(f.Delay, static_cast<uint32_t>(2500 / (p + 80 * i) + 140)) << "frame " << i;
    }
    EXPECT_EQ(frames[24].Delay, 141u);  // the bottom row waits least
    EXPECT_EQ(frames[25].Row(), 1);     // then a new place on the top row
    EXPECT_EQ(frames[26].Row(), 2);
    EXPECT_EQ(frames[26].Column(), frames[25].Column());
}

TEST_F(ScreenSaverTest, PlacesAndColoursStayInRange) {
    // 200 falls: every colour from 1 to 14 appears, never black nor white.
    h.Keys.Pause(25 * 200 - 1).Type("A");
    ScreenSaver(h.Ctx, kBanner);
    ASSERT_EQ(frames.size(), 25u * 200u);
    std::set<int> colours;
    for (size_t i = 0; i < frames.size(); i += 25) {
        const Frame& f = frames[i];
        ASSERT_EQ(f.Row(), 1) << "fall " << i / 25;
        ASSERT_GE(f.Column(), 3);
        ASSERT_LE(f.Column() + static_cast<int>(kBanner.size()) - 1, 80);
        colours.insert(f.Colour);
    }
    EXPECT_EQ(colours.size(), 14u);
    EXPECT_EQ(*colours.begin(), 1);
    EXPECT_EQ(*colours.rbegin(), 14);
}

TEST_F(ScreenSaverTest, TextLongerThanARowIsCut) {
    const std::string longText(100, 'X');
    h.Keys.Type("A");
    ScreenSaver(h.Ctx, longText);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Text, std::string(78, 'X'));
    EXPECT_EQ(frames[0].Column(), 3);
    EXPECT_TRUE(frames[0].OneRun);
}

}  // namespace
}  // namespace teskalo
