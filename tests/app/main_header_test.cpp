/*
 * Compares the screen header with expected text and colours. DrawMainHeader paints it from the
 * settings in the Context, so a test sets those first; DrawRigStatus and DrawRotatorStatus then
 * overwrite fields of the title row from a snapshot passed to them. Row takes the screen row
 * first, AttrAt the column first, while GotoXY and WhereX count inside the current window.
 */
#include "app/main_header.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

constexpr uint8_t kHeaderAttr = 0x4F;  // white on red
constexpr uint8_t kCyanAttr = 0x3F;    // white on cyan

class MainHeaderTest : public ::testing::Test {
  protected:
    MainHeaderTest() {
        h.Ctx.Log.LogName = "april";
        h.Ctx.Station.OwnCall = "QA1AB";
    }
    test::Harness h;
};

TEST_F(MainHeaderTest, DrawsKeyHintsClockLabelAndFramedTitle) {
    DrawMainHeader(h.Ctx, "COM1");

    EXPECT_EQ(h.Row(23, 62, 80), "    Alt-H   HELP   ");
    EXPECT_EQ(h.Row(24, 62, 80), "    Alt-X   QUIT   ");
    EXPECT_EQ(h.Row(25, 62, 80), std::string(19, ' '));
    EXPECT_EQ(h.Row(1, 62, 80), " TIME -" + std::string(12, ' '));
    for (int row : {1, 23, 25}) {
        EXPECT_EQ(h.AttrAt(62, row), kCyanAttr);
        EXPECT_EQ(h.AttrAt(80, row), kCyanAttr);
    }
    EXPECT_EQ(h.AttrAt(62, 2), 7);  // the statistics panel is not touched

    // The box: window columns 4..56 are screen columns 5..57.
    EXPECT_EQ(h.Row(1, 5, 57), "\xC9" + std::string(51, '\xCD') + "\xBB");
    EXPECT_EQ(h.Row(2, 5, 5), "\xBA");
    EXPECT_EQ(h.Row(2, 57, 57), "\xBA");
    EXPECT_EQ(h.Row(3, 5, 57), "\xC8" + std::string(51, '\xCD') + "\xBC");
    EXPECT_EQ(h.Row(2, 14, 34), "TESKALO LOG  ver 3.4\xE1");
    EXPECT_EQ(h.AttrAt(5, 1), kHeaderAttr);
    EXPECT_EQ(h.AttrAt(20, 2), kHeaderAttr);

    // The whole panel, screen columns 2..60 of rows 1..8, is white on red, and no further.
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(h.AttrAt(2, row), kHeaderAttr) << row;
        EXPECT_EQ(h.AttrAt(60, row), kHeaderAttr) << row;
        EXPECT_EQ(h.AttrAt(1, row), 7) << row;
        EXPECT_EQ(h.AttrAt(61, row), 7) << row;
    }
    EXPECT_EQ(h.AttrAt(2, 9), 7);

    // Drawing ends in the log window, as every drawing elsewhere does.
    EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
}

TEST_F(MainHeaderTest, ShowsTheSettingsWithoutLeadingBlanks) {
    // Values of different length must start in the same column: 0 and 12 WPM, 500 and 1200 Hz. ON
    // is padded to the width of OFF, and a missing port leaves blanks. RTS STAT. and F1 LOOP are
    // not set here and read the same in both cases.
    struct Case {
        const char* Name;
        uint16_t Tone;
        uint8_t Speed, Accel;
        bool Abbrev, Dbase, Chk;
        std::string Port;
        std::vector<std::string> Left, Right;  // rows 4..8 at screen columns 6 and 34
    } cases[] = {
        {"start-up defaults",
         500,
         32,
         0,
         true,
         false,
         true,
         "COM1",
         {"F I L E   :   APRIL", "C A L L   :   QA1AB", "CW ACCEL. :   0 WPM", "PORT CW   :   COM1",
          "RTS STAT. :   0 V"},
         {"CW TONE   :  500 Hz", "SPEED     :  32 WPM", "CW ABBREV :  ON ",
          "DBASE/CHK :  OFF / ON ", "F1 LOOP   :  OFF"}},
        {"other values, no port",
         1200,
         100,
         12,
         false,
         true,
         false,
         "",
         {"F I L E   :   APRIL", "C A L L   :   QA1AB", "CW ACCEL. :   12 WPM",
          "PORT CW   :       ", "RTS STAT. :   0 V"},
         {"CW TONE   :  1200 Hz", "SPEED     :  100 WPM", "CW ABBREV :  OFF",
          "DBASE/CHK :  ON  / OFF", "F1 LOOP   :  OFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new screen for each case, so nothing drawn by the one before can satisfy a check. The
        // fixture's log name and call belong to h and have to be set again.
        test::Harness fresh;
        Context& ctx = fresh.Ctx;
        ctx.Log.LogName = "april";
        ctx.Station.OwnCall = "QA1AB";
        ctx.Keyer.SidetoneHz = c.Tone;
        ctx.Station.CwSpeed = c.Speed;
        ctx.Station.CwAcceleration = c.Accel;
        ctx.Entry.AbbrevOn = c.Abbrev;
        ctx.Station.DbaseOn = c.Dbase;
        ctx.Station.ChkOn = c.Chk;
        DrawMainHeader(ctx, c.Port);
        for (int i = 0; i < 5; ++i) {
            const std::string& left = c.Left[i];
            const std::string& right = c.Right[i];
            // The end column follows from the text: 19 characters from column 6 end at 24. Cells
            // after the text are not compared.
            EXPECT_EQ(fresh.Row(4 + i, 6, 5 + static_cast<int>(left.size())), left);
            EXPECT_EQ(fresh.Row(4 + i, 34, 33 + static_cast<int>(right.size())), right);
            EXPECT_EQ(fresh.AttrAt(6, 4 + i), kHeaderAttr);
            EXPECT_EQ(fresh.AttrAt(34, 4 + i), kHeaderAttr);
        }
    }
}

RigSnapshot Rig(bool connected, int64_t hz, int mode) {
    RigSnapshot r;
    r.Connected = connected;
    r.FrequencyHz = hz;
    r.Mode = mode;
    return r;
}

// The target shows just while the rotator moves, so the standing cases leave it at 0.
RotatorSnapshot Heading(bool connected, bool moving, double azimuth, double target = 0) {
    RotatorSnapshot r;
    r.Connected = connected;
    r.Moving = moving;
    r.Azimuth = azimuth;
    r.TargetAzimuth = target;
    return r;
}

// The rig after the title and the rotator before it, on the title's row; the
// rig's frequency and mode turn yellow with a '*' where the log is elsewhere.
TEST_F(MainHeaderTest, RigAndRotatorShareTheTitleRow) {
    constexpr uint8_t kDifferent = 0x4E;  // yellow on red
    struct Case {
        const char* Name;
        RigSnapshot Rig;
        std::string Text;
        uint8_t FrequencyAttr, ModeAttr;
    } cases[] = {
        {"on the log's band and mode", Rig(true, 432200000, kRigModeSsb), "  432.2000 MHz SSB  ",
         kHeaderAttr, kHeaderAttr},
        {"another band", Rig(true, 144300000, kRigModeSsb), "  144.3000 MHz SSB *", kDifferent,
         kHeaderAttr},
        {"another mode", Rig(true, 432012345, kRigModeCw), "  432.0123 MHz CW  *", kHeaderAttr,
         kDifferent},
        {"outside every band, no mode", Rig(true, 28074000, kRigModeNone), "   28.0740 MHz     *",
         kDifferent, kHeaderAttr},
        {"microwave", Rig(true, 10368100000, kRigModeFm), "10368.1000 MHz FM  *", kDifferent,
         kDifferent},
        {"not connected", Rig(false, 432200000, kRigModeSsb), "  ----.---- MHz     ", kHeaderAttr,
         kHeaderAttr},
    };
    // Band 3 and mode 1 match 432 MHz and SSB, as the first case shows by having neither yellow
    // nor star.
    h.Ctx.Log.CurrentBand = 3;
    h.Ctx.Log.CurrentMode = 1;
    DrawMainHeader(h.Ctx, "COM1");
    // This has to follow DrawMainHeader, which leaves the log window current: the position is
    // relative to that window.
    h.Con.GotoXY(5, 3);
    // The cases share one screen, so the last, without a connection, also proves that the yellow
    // and the star of the microwave case are taken back. Frequency and mode are coloured
    // separately, but one star in column 56 serves both. A rig without a mode gets its star from
    // the frequency alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DrawRigStatus(h.Ctx, c.Rig);
        EXPECT_EQ(h.Row(2, 37, 56), c.Text);
        // The frequency is right-aligned in ten columns from 37, so column 39 belongs to it even
        // when blank, as with 28.0740. The mode starts at 52.
        EXPECT_EQ(h.AttrAt(39, 2), c.FrequencyAttr);
        EXPECT_EQ(h.AttrAt(52, 2), c.ModeAttr);
        EXPECT_EQ(h.Row(2, 14, 36), "TESKALO LOG  ver 3.4\xE1  ");
        EXPECT_EQ(h.Row(2, 57, 57), "\xBA");
        // The editor's window and cursor stay as they were.
        EXPECT_EQ(h.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
        EXPECT_EQ(h.Con.WhereX(), 5);
        EXPECT_EQ(h.Con.WhereY(), 3);
    }

    // Degrees are rounded and wrap at the full circle: 359.6 gives 360, shown as 000. While
    // moving, the field holds azimuth, arrow and target. That literal is split because the digits
    // 083 straight after \x1A would be read as part of the hex escape.
    const std::pair<RotatorSnapshot, std::string> headings[] = {
        {Heading(true, false, 83.4), " AZ 083"},
        {Heading(true, false, 359.6), " AZ 000"},
        {Heading(true, true, 45.2, 82.7),
         "045\x1A"
         "083"},
        {Heading(false, false, 83.4), " AZ ---"},
    };
    for (const auto& [rotator, text] : headings) {
        DrawRotatorStatus(h.Ctx, rotator);
        // Seven characters and a blank fill columns 6 to 13, right up to the title at 14.
        EXPECT_EQ(h.Row(2, 6, 13), text + " ");
        EXPECT_EQ(h.AttrAt(6, 2), kHeaderAttr);
    }
}

}  // namespace
}  // namespace teskalo
