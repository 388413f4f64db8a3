// The full-screen help and its text, read from the screen array.

#include "app/help_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

// Help line n as shown on screen row r: interior column 6 is screen column 7.
std::string HelpRow(const Harness& h, int row) {
    return h.Row(row, 7, 76);
}
std::string Line(int n) {
    std::string l(HelpText[static_cast<size_t>(n - 1)]);
    return l + std::string(70 - l.size(), ' ');
}

TEST(HelpScreen, FirstPageColoursAndFrame) {
    Harness h;
    EXPECT_THROW(HelpScreen(h.Ctx), ScriptExhausted);
    EXPECT_NE(h.Row(1).find(" H E L P "), std::string::npos);
    EXPECT_EQ(h.AttrAt(1, 1), 12);
    EXPECT_EQ(h.AttrAt(80, 25), 12);
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(HelpRow(h, row), Line(row - 1)) << row;
    EXPECT_EQ(h.AttrAt(9, 2), 0x1B);    // "  C O M M A N D S": light cyan on blue
    EXPECT_EQ(h.AttrAt(7, 4), 0x1E);    // "SOUNDnnn...": yellow
    EXPECT_EQ(h.AttrAt(2, 3) >> 4, 1);  // cleared interior, blue
}

TEST(HelpScreen, ScrollsBetweenTheFirstAndTheLastLine) {
    Harness h;
    h.Keys.Ext(key::kUp);  // at the top: nothing changes
    EXPECT_THROW(HelpScreen(h.Ctx), ScriptExhausted);
    EXPECT_EQ(HelpRow(h, 2), Line(1));

    Harness down;
    const int lastTop = kHelpLines - kHelpPageLines + 1;              // the last page's first line
    for (int i = 0; i < lastTop + 7; ++i) down.Keys.Ext(key::kDown);  // 8 more than needed
    down.Keys.Ext(key::kUp).Ext(key::kDown).Type("x");                // other keys change nothing
    EXPECT_THROW(HelpScreen(down.Ctx), ScriptExhausted);
    EXPECT_EQ(HelpRow(down, 2), Line(lastTop));
    EXPECT_EQ(HelpRow(down, 24), Line(kHelpLines));
    EXPECT_EQ(HelpRow(down, 23), std::string(70, ' '));  // the line before the last is empty
    EXPECT_EQ(down.AttrAt(8, 24), 0x1B);                 // the last line begins with a space
}

TEST(HelpScreen, EscRestoresTheScreenBeneath) {
    Harness h;
    h.Con.TextBackground(2);
    h.Con.ClrScr();
    h.Con.Write("under the help");
    h.Keys.Ext(key::kDown).Esc();
    HelpScreen(h.Ctx);
    EXPECT_EQ(h.Row(1, 1, 14), "under the help");
    EXPECT_EQ(h.AttrAt(1, 1), 0x27);
    EXPECT_EQ(h.Ctx.Popups.Depth(), 0u);
}

TEST(HelpText, LinesAsListed) {
    EXPECT_EQ(HelpText[0], "  C O M M A N D S");
    // The commands of the keys the Linux console takes follow QUIT; the
    // paragraph after them keeps its line ending with a space.
    EXPECT_EQ(HelpText[18], "PRINTLOG        -  log-print procedure");
    EXPECT_EQ(HelpText[19], "SERIAL          -  received serial number field ON / OFF");
    EXPECT_EQ(HelpText[21], "CABRILLO        -  contest entry, Cabrillo file (NAME.CBR)");
    EXPECT_EQ(HelpText[22], "RULES           -  scoring rules: the log's own (TESKALO) or IARU");
    EXPECT_EQ(HelpText[24], "NET             -  station totals and the link (several positions)");
    EXPECT_EQ(HelpText[26], "XVTR            -  transverter LO of the band (RF = rig + LO, MHz)");
    EXPECT_EQ(HelpText[28], "QUIT (Alt-X)    -  save log and quit");
    EXPECT_EQ(HelpText[29].substr(0, 12), "SSB,CW,AM,FM");
    EXPECT_EQ(HelpText[37].back(), ' ');
    EXPECT_TRUE(HelpText[41].empty());
    // Ctrl-Enter reaches the program as Ctrl-J: the help names the key that works.
    EXPECT_EQ(HelpText[kHelpLines - 6],
              "Alt-N              -  notebook, (Ctrl-J = copy record to log)");
    EXPECT_EQ(HelpText[kHelpLines - 4], "+ (at line end)    -  write QSO + send F3");
    EXPECT_EQ(HelpText[kHelpLines - 3],
              "Alt-R              -  turn the antenna to the locator (Esc stops)");
    EXPECT_TRUE(HelpText[kHelpLines - 2].empty());
    for (std::string_view line : HelpText) EXPECT_LE(line.size(), 70u) << line;
}

}  // namespace
}  // namespace teskalo
