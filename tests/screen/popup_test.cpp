/*
 * Drives the popup stack and its window helpers on a harness screen and checks the resulting
 * cells, window, cursor and colours. Tests first take a snapshot of the patterned screen, then
 * open, close, write or restore, and compare against it, so a stray write shows up as a changed
 * cell. Console coordinates are one-based and text positions count from the current window, while
 * the raw cell reads and snapshot indexes are zero-based. Opens and closes must pair up, last
 * opened first closed, because closing brings back the state saved by the matching open.
 */
#include "screen/popup.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/harness.h"
#include "support/screen_pattern.h"

namespace teskalo {
namespace {

using test::FillPattern;
using test::Snapshot;

// GoogleTest builds a new fixture for each test, so the popup stack starts empty and the screen
// starts with the pattern rather than blanks, which would hide a clear.
class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override { FillPattern(h.Screen); }
    test::Harness h;
    PopupStack popups;
};

TEST_F(PopupTest, OpenFramesRectangleAndLeavesInteriorAsWindow) {
    const std::vector<Cell> before = Snapshot(h.Screen);
    popups.OpenPopup(h.Con, 48, 2, 77, 8, "", 10, 11);

    EXPECT_EQ(popups.Depth(), 1u);
    // The window lies one cell inside the frame: columns 49 to 76 give a width of 28, rows 3 to 7
    // a height of 5.
    EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{49, 3, 76, 7}));
    EXPECT_EQ(h.Con.CurrentWindow().Width(), 28);
    EXPECT_EQ(h.Con.CurrentWindow().Height(), 5);
    // Growing takes the window back out over the frame, 30 by 7 cells. That is 210 saved cells,
    // and the size of 420 counts two for each of them.
    GrowWindow(h.Con);
    EXPECT_EQ(ScreenRectSize(h.Con), 420u);
    EXPECT_EQ(SaveScreenRect(h.Con).size(), 210u);
    DrawFrame(h.Con, "", kDoubleFrame, 10, 11);  // back to the interior

    EXPECT_EQ(h.CharAt(48, 2), 0xC9);
    EXPECT_EQ(h.CharAt(77, 2), 0xBB);
    EXPECT_EQ(h.CharAt(48, 8), 0xC8);
    EXPECT_EQ(h.CharAt(77, 8), 0xBC);
    for (int col = 49; col <= 76; ++col) {
        EXPECT_EQ(h.CharAt(col, 2), 0xCD) << col;  // empty title: top edge whole
        EXPECT_EQ(h.CharAt(col, 8), 0xCD) << col;
    }
    for (int row = 3; row <= 7; ++row) {
        EXPECT_EQ(h.CharAt(48, row), 0xBA) << row;
        EXPECT_EQ(h.CharAt(77, row), 0xBA) << row;
    }
    for (int col = 48; col <= 77; ++col) EXPECT_EQ(h.AttrAt(col, 2), 11) << col;

    // The interior is not cleared and nothing outside the rectangle is touched.
    const std::vector<Cell> after = Snapshot(h.Screen);
    for (int row = 1; row <= kScreenRows; ++row)
        for (int col = 1; col <= kScreenColumns; ++col) {
            bool onFrame = (row == 2 || row == 8) && col >= 48 && col <= 77;
            onFrame = onFrame || ((col == 48 || col == 77) && row >= 2 && row <= 8);
            // Snapshots run row by row from index 0: column 48 of row 2 is (2 - 1) * 80 + 48 - 1 =
            // 127.
            const size_t i = static_cast<size_t>((row - 1) * kScreenColumns + col - 1);
            if (!onFrame) {
                EXPECT_EQ(after[i], before[i]) << col << "," << row;
            }
        }
}

TEST_F(PopupTest, TitleIsCutAndCentredOverTheTopEdge) {
    struct Case {
        const char* name;
        int left, right;
        std::string title;
        int firstColumn;  // screen column of the title's first character
        std::string shown;
    };
    // The first column is left + (width - length) / 2, rounded down: 1 + (30 - 10) / 2 = 11, and a
    // length of 9 gives 1 + 21 / 2 = 11 too. In the third case eight characters remain of twelve,
    // starting at 11 + (10 - 8) / 2 = 12; in the last, 1 + (80 - 63) / 2 = 9.
    const Case cases[] = {
        {"ten in thirty", 1, 30, "0123456789", 11, "0123456789"},
        {"odd length rounds down", 1, 30, "012345678", 11, "012345678"},
        {"cut to width less two", 11, 20, "ABCDEFGHIJKL", 12, "ABCDEFGH"},
        {"popup keeps 63 characters", 1, 80, std::string(70, 'T'), 9, std::string(63, 'T')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillPattern(h.Screen);
        popups.OpenPopup(h.Con, c.left, 5, c.right, 9, c.title, 0x1E, 0x13);
        const int last = c.firstColumn + static_cast<int>(c.shown.size()) - 1;
        EXPECT_EQ(h.Row(5, c.firstColumn, last), c.shown);
        for (int col = c.firstColumn; col <= last; ++col) EXPECT_EQ(h.AttrAt(col, 5), 0x1E);
        // A title cut to the width less two touches both corners, so its neighbours are corner
        // characters there and plain edge in the other cases.
        EXPECT_EQ(h.CharAt(c.firstColumn - 1, 5), c.firstColumn - 1 == c.left ? 0xC9 : 0xCD);
        EXPECT_EQ(h.AttrAt(c.firstColumn - 1, 5), 0x13);
        EXPECT_EQ(h.CharAt(last + 1, 5), last + 1 == c.right ? 0xBB : 0xCD);
        // The cases share one stack; a popup left open would make the next one nested and have its
        // frame redrawn.
        popups.ClosePopup(h.Con);
    }
}

TEST_F(PopupTest, NestedPopupDimsTheFrameBelowAndCloseRestoresEverything) {
    const std::vector<Cell> original = Snapshot(h.Screen);
    // Window, cursor and colour are all given particular values here, so the last checks can tell
    // a real restore from a reset.
    h.Con.Window(3, 4, 70, 20);
    h.Con.GotoXY(5, 6);
    h.Con.SetTextAttr(0x2F);
    const WindowState caller = SaveWindowState(h.Con);

    popups.OpenPopup(h.Con, 10, 5, 40, 12, " A ", 10, 11);
    h.Con.TextBackground(1);
    h.Con.ClrScr();
    WriteTextAt(h.Con, 2, 2, "inside A", 0x1F);
    h.Con.GotoXY(4, 3);
    const WindowState inA = SaveWindowState(h.Con);
    // Taken while A still has its double frame and coloured title: closing B must undo the change
    // to A's frame as well as remove B.
    const std::vector<Cell> withA = Snapshot(h.Screen);

    popups.OpenPopup(h.Con, 20, 8, 50, 15, " B ", 12, 13);
    EXPECT_EQ(popups.Depth(), 2u);
    // A's double lines have become single ones, corner 0xDA instead of 0xC9, while B on top gets
    // the double frame.
    EXPECT_EQ(h.CharAt(10, 5), 0xDA);
    EXPECT_EQ(h.CharAt(11, 5), 0xC4);
    EXPECT_EQ(h.CharAt(10, 6), 0xB3);
    EXPECT_EQ(h.CharAt(10, 12), 0xC0);
    EXPECT_EQ(h.CharAt(19, 12), 0xC4);  // the part of A's frame that B leaves visible
    // A's title " A " starts at (31 - 3) / 2 + 1 = 15, now in the frame attribute.
    EXPECT_EQ(h.Row(5, 24, 26), " A ");
    for (int col = 24; col <= 26; ++col) EXPECT_EQ(h.AttrAt(col, 5), 11);
    EXPECT_EQ(h.CharAt(20, 8), 0xC9);

    popups.ClosePopup(h.Con);
    EXPECT_EQ(Snapshot(h.Screen), withA);
    const WindowState back = SaveWindowState(h.Con);
    EXPECT_EQ(back.Window, inA.Window);
    EXPECT_EQ(back.CursorX, inA.CursorX);
    EXPECT_EQ(back.CursorY, inA.CursorY);
    EXPECT_EQ(back.Attr, inA.Attr);

    popups.ClosePopup(h.Con);
    EXPECT_EQ(popups.Depth(), 0u);
    EXPECT_EQ(Snapshot(h.Screen), original);
    const WindowState end = SaveWindowState(h.Con);
    EXPECT_EQ(end.Window, caller.Window);
    EXPECT_EQ(end.CursorX, 5);
    EXPECT_EQ(end.CursorY, 6);
    EXPECT_EQ(end.Attr, 0x2F);
}

TEST_F(PopupTest, CloseWithNothingOpenChangesNothing) {
    // With an empty stack there is no saved state to bring back, so window and cursor must stay as
    // the caller set them.
    h.Con.Window(5, 5, 30, 10);
    h.Con.GotoXY(3, 2);
    const std::vector<Cell> before = Snapshot(h.Screen);
    popups.ClosePopup(h.Con);
    EXPECT_EQ(Snapshot(h.Screen), before);
    EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{5, 5, 30, 10}));
    EXPECT_EQ(h.Con.WhereX(), 3);
    EXPECT_EQ(h.Con.WhereY(), 2);
}

TEST_F(PopupTest, DirectWritesClipAtTheWindowAndLeaveTheCursor) {
    h.Con.GotoXY(7, 9);
    const std::vector<Cell> before = Snapshot(h.Screen);
    WriteTextAt(h.Con, 75, 3, "ABCDEFGHIJ", 0x4E);
    EXPECT_EQ(h.Row(3, 75, 80), "ABCDEF");
    for (int col = 75; col <= 80; ++col) EXPECT_EQ(h.AttrAt(col, 3), 0x4E);
    // Zero-based column 0, row 3 is the first cell of screen row 4, where the cut-off "GHIJ" would
    // have landed.
    EXPECT_EQ(h.Screen.Get(0, 3), before[3 * kScreenColumns]);  // no wrap onto row 4
    EXPECT_EQ(h.Con.WhereX(), 7);
    EXPECT_EQ(h.Con.WhereY(), 9);

    // Positions relative to a smaller window, clipped at its right edge.
    h.Con.Window(11, 6, 20, 8);
    // Column 8, row 2 of this window is screen column 18, row 7. Five cells would reach column 22,
    // but the window ends at 20, so three are written.
    FillCellsAt(h.Con, 8, 2, 5, 0xDB, 0x0C);
    EXPECT_EQ(h.Row(7, 18, 20), "\xDB\xDB\xDB");
    EXPECT_EQ(h.Screen.Get(20, 6), before[6 * kScreenColumns + 20]);

    // Nothing at column or row 0, right of or below the window, or for no count.
    const std::vector<Cell> clipped = Snapshot(h.Screen);
    WriteTextAt(h.Con, 0, 1, "X", 1);
    WriteTextAt(h.Con, 1, 0, "X", 1);
    // The window is 10 columns by 3 rows, so column 11 and, in the next call, row 4 are the first
    // positions outside it.
    WriteTextAt(h.Con, 11, 1, "X", 1);
    WriteTextAt(h.Con, 1, 4, "X", 1);
    WriteTextAt(h.Con, 1, 1, "", 1);
    FillCellsAt(h.Con, 1, 1, 0, 'X', 1);
    FillCellsAt(h.Con, 1, 1, -3, 'X', 1);
    EXPECT_EQ(Snapshot(h.Screen), clipped);
}

TEST_F(PopupTest, ScreenRectRoundTripsRowByRow) {
    // Columns 5 to 7 and rows 10 to 11 make 3 * 2 = 6 cells, so index 3 starts the second row.
    h.Con.Window(5, 10, 7, 11);
    const std::vector<Cell> saved = SaveScreenRect(h.Con);
    ASSERT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved[0], h.Screen.Get(4, 9));
    EXPECT_EQ(saved[3], h.Screen.Get(4, 10));  // second row follows the first
    const std::vector<Cell> before = Snapshot(h.Screen);
    // Clearing in between makes sure the restore has something to put back.
    h.Con.ClrScr();
    RestoreScreenRect(h.Con, saved);
    EXPECT_EQ(Snapshot(h.Screen), before);
}

}  // namespace
}  // namespace teskalo
