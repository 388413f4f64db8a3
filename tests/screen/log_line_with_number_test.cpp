// The log line with the received number: every field in its columns within the
// 59 of the window, a shorter line drawn over a longer one leaving nothing
// behind, and nothing scrolled on the window's last line.

#include "screen/log_line_with_number.h"

#include <gtest/gtest.h>

#include "screen/log_window.h"
#include "support/harness.h"

namespace teskalo {
namespace {

QsoRecord Widest() {
    QsoRecord r = EmptyNumberedRecord(1000);
    r.Time = "1803";
    r.Call = "QA1234567X";
    r.RstSent = "599";
    r.RstRcvd = "579";
    r.Band = "10 G";
    r.Mode = "CW ";
    r.Loc = "KP20LE";
    r.Points = 12000;
    r.Bonus = 100;
    return r;
}

QsoRecord Short() {
    QsoRecord r = EmptyNumberedRecord(7);
    r.Time = "0105";
    r.Call = "QB1XX";
    r.RstSent = "59 ";
    r.RstRcvd = "57 ";
    r.Band = "144M";
    r.Mode = "SSB";
    r.Loc = "IO91WM";
    r.Points = 785;
    return r;
}

TEST(LogLineWithNumber, FieldsFillTheWindowWidthWithoutScrollingOrLeftovers) {
    test::Harness h;
    DrawLogFrame(h.Ctx);
    h.Ctx.Log.Slot(1) = Widest();
    h.Ctx.Log.Slot(2) = Short();
    h.Ctx.Con.WriteAt(1, 7, "line seven");

    DrawContactLineWithNumber(h.Ctx, 1, 8, "0123");
    EXPECT_EQ(h.Row(17, 2, 60), "1000 1803 QA1234567X 599 579 0123 10 G KP20LE CW  12000 100");
    EXPECT_EQ(h.Row(16, 2, 12), "line seven ") << "the window must not scroll";
    EXPECT_EQ(h.AttrAt(60, 17), 15 + 16 * 2);
    EXPECT_EQ(h.CharAt(61, 17), 186) << "the frame stays";

    DrawContactLineWithNumber(h.Ctx, 2, 8, "");
    EXPECT_EQ(h.Row(17, 2, 60), "   7 0105 QB1XX      59  57       144M IO91WM SSB  785    0");
}

TEST(LogLineWithNumber, TheColumnHeaderNamesEachFieldOverItsColumn) {
    test::Harness h;
    DrawLogFrame(h.Ctx);
    DrawNumberedLogColumnHeader(h.Ctx);
    std::string want = "===#=UTC==CALL=======RS==RR==NR===BAND=LOC====MOD=POI===BON";
    for (char& c : want)
        if (c == '=') c = static_cast<char>(205);
    EXPECT_EQ(h.Row(9, 2, 60), want);
    EXPECT_EQ(h.CharAt(1, 9), 201);
    EXPECT_EQ(h.CharAt(61, 9), 187);
}

}  // namespace
}  // namespace teskalo
