/*
 * Drives the station setup form, its port menu and the box drawing with a scripted keyboard, then
 * checks screen cells and the lines of the parameter file. The port table and the whole key script
 * must be in place before the call. Keys go to the five form fields, then to the port menu if
 * there are ports, then to the accept prompt. When the script runs out inside a prompt the harness
 * throws ScriptExhausted, and some tests use that to look at a screen that is still open.
 */
#include "app/station_setup.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

// The upper four bits are the background and the lower four the text colour, so the bar has
// background 2 and text 0.
constexpr uint8_t kBar = 0x20;

class StationSetupTest : public ::testing::Test {
  protected:
    StationSetupTest() {
        h.Ctx.Log.LogName = "APRIL";
        h.Ctx.Log.LogFileName = "APRIL.144";
        h.Ctx.Log.ParFileName = "APRIL.PAR";
    }

    // A base of 0 marks a gap but still counts: {0, 0x2F8} gives ComCount 2 with COM2 in slot 1.
    // The lists must be no longer than the slot arrays.
    void Ports(std::vector<uint16_t> com, std::vector<uint16_t> lpt) {
        PortSlots& s = h.Ctx.Ports.Slots;
        s.ComCount = static_cast<uint8_t>(com.size());
        s.LptCount = static_cast<uint8_t>(lpt.size());
        for (size_t i = 0; i < com.size(); ++i) s.ComBase[i] = com[i];
        for (size_t i = 0; i < lpt.size(); ++i) s.LptBase[i] = lpt[i];
    }

    // Call and locator typed, the other three fields left with Enter.
    void TypeStation(const std::string& call = "QA1AB", const std::string& loc = "JO59JW") {
        // Each field takes one Enter, five in all, so the next key in the script belongs to the
        // port menu or, without ports, to the accept prompt.
        h.Keys.Type(call).Enter().Type(loc).Enter().Enter().Enter().Enter();
    }

    // Runs the setup until the script ends (inside the port menu).
    void RunUntilScriptEnds() { EXPECT_THROW(StationSetup(h.Ctx), test::ScriptExhausted); }

    std::vector<std::string> FileLines() const { return h.Disk.ReadLines("APRIL.PAR"); }

    test::Harness h;
};

TEST_F(StationSetupTest, WritesTheParameterFileOfANewStation) {
    Ports({0x3F8}, {});
    h.Ctx.Station.CwSpeed = 50;  // the new file starts at 32 whatever is set
    h.Ctx.Station.DbaseOn = true;
    TypeStation();
    h.Keys.Enter().Enter();  // port menu, accept
    StationSetup(h.Ctx);
    // 1020 is the COM1 base 0x3F8 (1016) plus 4, the register that the first menu entry gives.
    EXPECT_EQ(h.ReadFile("APRIL.PAR"), test::ParameterFileText("QA1AB", "JO59JW", 1020));
    EXPECT_EQ(h.Ctx.Station.FKeyMessages[0], "CQ TEST  QA1AB  QA1AB");

    // The form as it was accepted.
    EXPECT_EQ(h.Row(2, 12, 44), "T E S K A L O   L O G   ver. 3.4\xE1");
    // AttrAt and CharAt take the column first and then the line, while Row takes the line and then
    // its first and last column.
    EXPECT_EQ(h.AttrAt(12, 2), 11);
    EXPECT_EQ(h.CharAt(1, 1), 201);
    EXPECT_EQ(h.CharAt(79, 21), 188);
    EXPECT_EQ(h.AttrAt(1, 1), 1);
    EXPECT_EQ(h.Row(3, 1, 3), "\xCC\xCD\xCD");
    EXPECT_EQ(h.CharAt(79, 3), 185);
    EXPECT_EQ(h.Row(5, 5, 21), "C  A  L  L      :");
    EXPECT_EQ(h.Row(13, 5, 21), "PORTABLE ADRESS :");
    EXPECT_EQ(h.AttrAt(5, 13), 15);
    EXPECT_EQ(h.Row(5, 26, 30), "QA1AB");
    EXPECT_EQ(h.Row(7, 26, 31), "JO59JW");
    EXPECT_EQ(h.Row(20, 5, 41), "FILE NAME  :  APRIL.144  &  APRIL.PAR");
    EXPECT_EQ(h.AttrAt(5, 20), 12);
    EXPECT_EQ(h.Row(17, 12, 29), "Enter to accept...");
    EXPECT_EQ(h.Ctx.Popups.Depth(), 0u);
}

TEST_F(StationSetupTest, ARefusedLocatorIsEmptiedAndAskedForAgain) {
    Ports({0x3F8}, {});
    h.Keys.Type("QA1AB").Enter();
    h.Keys.Enter();                  // empty
    h.Keys.Type("JO59").Enter();     // four characters
    h.Keys.Type("JS59JW").Enter();   // S beyond R
    h.Keys.Type("JO59JW").Enter();   // accepted
    h.Keys.Enter().Enter().Enter();  // the three address fields
    h.Keys.Enter().Enter();          // port menu, accept
    StationSetup(h.Ctx);
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[1], "JO59JW");
    EXPECT_EQ(lines[2], "");  // nothing of the refused texts reached the next field
    EXPECT_EQ(lines[15], "JO59JW");
    EXPECT_EQ(h.Row(8, 26, 64), std::string(39, ' '));  // accepted: the refusal is gone

    // While a refused locator is asked for again, the form says why.
    test::Harness again;
    again.Ctx.Log.ParFileName = "APRIL.PAR";
    // The script stops right after the refusal, so the setup throws while it waits for the second
    // try and the message is still on screen.
    again.Keys.Type("QA1AB").Enter().Type("JO59").Enter();
    EXPECT_THROW(StationSetup(again.Ctx), test::ScriptExhausted);
    EXPECT_EQ(again.Row(8, 26, 64), "Not a locator: six characters as JO59JW");
    EXPECT_EQ(again.AttrAt(26, 8) & 0x0F, 12);  // light red
}

TEST_F(StationSetupTest, AnyOtherKeyAtTheAcceptPromptShowsTheFormAgainWithItsValues) {
    Ports({0x3F8, 0x2F8}, {});
    h.Keys.Type("QA1AB").Enter().Type("JO59JW").Enter().Type("QB2CD").Enter().Enter().Enter();
    h.Keys.Key(Char('2')).Enter();  // COM2
    h.Keys.Type("x");               // not accepted: the form again
    h.Keys.Enter().Enter().Enter().Enter().Enter();
    h.Keys.Enter();        // the menu opens on COM2, the port chosen before
    h.Keys.Ext(key::kF1);  // an extended key is not Enter either
    h.Keys.Enter().Enter().Enter().Enter().Enter().Enter();
    h.Keys.Enter();
    StationSetup(h.Ctx);
    EXPECT_EQ(h.Keys.Remaining(), 0u);
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "QA1AB");
    EXPECT_EQ(lines[1], "JO59JW");
    EXPECT_EQ(lines[2], "QB2CD");
    // 764, not COM1's 1020: passing through the menu with Enter twice more has kept COM2.
    EXPECT_EQ(lines[5], std::to_string(0x2F8 + 4));
}

TEST_F(StationSetupTest, PortMenuListsSerialThenParallelPorts) {
    Ports({0x3F8, 0x2F8}, {0x378});
    TypeStation();
    // A digit only moves the bar. Without an Enter the menu stays open and the script ends in it.
    h.Keys.Key(Char('3'));
    RunUntilScriptEnds();

    // Popup over screen columns 57..73, lines 10..14; entries at its column 4.
    EXPECT_EQ(h.Row(10, 61, 69), " CW PORT ");
    EXPECT_EQ(h.Row(11, 61, 67), "1. COM1");
    EXPECT_EQ(h.Row(12, 61, 67), "2. COM2");
    EXPECT_EQ(h.Row(13, 61, 67), "3. LPT1");
    EXPECT_EQ(h.CharAt(57, 14), 200);
    // The bar sits on LPT1, clipped to the popup's interior.
    EXPECT_EQ(h.AttrAt(59, 13), kBar);
    EXPECT_EQ(h.AttrAt(72, 13), kBar);
    EXPECT_NE(h.AttrAt(73, 13), kBar);
    EXPECT_EQ(h.CharAt(73, 13), 186);
    EXPECT_NE(h.AttrAt(59, 11), kBar);
    EXPECT_NE(h.AttrAt(74, 13), kBar);
}

TEST_F(StationSetupTest, ChoosingAPortSetsItsKeyRegister) {
    struct Case {
        const char* Name;
        std::vector<uint16_t> Com, Lpt;
        // One character for each key: \x01 stands for the extended Down key, anything else is sent
        // as typed, Esc included. The string must not be empty, since its last character decides
        // whether an Enter follows.
        std::string MenuKeys;
        // Serial ports give base + 4, parallel ones base + 2: 0x2F8 + 4 is 764 and 0x378 + 2 is
        // 890. For the gap the register keeps 748; it becomes neither 4, from base 0, nor COM2's
        // 764.
        uint16_t Register;
    } cases[] = {
        {"parallel port by its digit", {0x3F8, 0x2F8}, {0x378}, "3", 0x378 + 2},
        {"second serial port with Down", {0x3F8, 0x2F8}, {0x378}, "\x01", 0x2F8 + 4},
        {"Esc keeps the first entry", {0x3F8, 0x2F8}, {0x378}, "3\x1B", 0x3F8 + 4},
        {"a gap is never taken", {0, 0x2F8}, {}, "1", 748},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::Harness fresh;
        Context& ctx = fresh.Ctx;
        ctx.Log.ParFileName = "APRIL.PAR";
        PortSlots& s = ctx.Ports.Slots;
        s.ComCount = static_cast<uint8_t>(c.Com.size());
        s.LptCount = static_cast<uint8_t>(c.Lpt.size());
        for (size_t i = 0; i < c.Com.size(); ++i) s.ComBase[i] = c.Com[i];
        for (size_t i = 0; i < c.Lpt.size(); ++i) s.LptBase[i] = c.Lpt[i];
        fresh.Keys.Type("QA1AB").Enter().Type("JO59JW").Enter().Enter().Enter().Enter();
        for (char k : c.MenuKeys) {
            if (k == '\x01')
                fresh.Keys.Ext(key::kDown);
            else
                fresh.Keys.Key(Char(static_cast<uint8_t>(k)));
        }
        // Esc closes the menu by itself, the other keys only move the bar and need Enter to take
        // the entry.
        if (c.MenuKeys.back() != '\x1B') fresh.Keys.Enter();
        fresh.Keys.Enter();  // accept
        StationSetup(ctx);
        EXPECT_EQ(ctx.Station.KeyPortRegister, c.Register);
        EXPECT_EQ(fresh.Disk.ReadLines("APRIL.PAR").at(5), std::to_string(c.Register));
    }
}

TEST_F(StationSetupTest, AGapInThePortNumbersIsListedButNotOffered) {
    Ports({0, 0x2F8}, {});
    TypeStation();
    RunUntilScriptEnds();
    EXPECT_EQ(h.Row(11, 61, 72), "1. COM1 none");
    EXPECT_EQ(h.Row(12, 61, 67), "2. COM2");
    EXPECT_EQ(h.AttrAt(59, 12), kBar);  // the bar opens on the working port
    EXPECT_NE(h.AttrAt(59, 11), kBar);
}

TEST_F(StationSetupTest, WithoutPortsThereIsNoMenuAndTheRegisterStays) {
    TypeStation();
    // A menu would take this Enter, and the accept prompt would then find the script empty and
    // throw.
    h.Keys.Enter();  // accept: no menu key is read
    StationSetup(h.Ctx);
    EXPECT_EQ(h.Ctx.Station.KeyPortRegister, 748);
    EXPECT_EQ(FileLines().at(5), "748");
    EXPECT_EQ(h.Row(11, 57, 73), std::string(17, ' '));
}

TEST_F(StationSetupTest, PortMenuMovesTheBarAndReturnsTheChosenEntry) {
    struct Case {
        const char* Name;
        std::vector<PcKey> Keys;
        // Entries count from 0, so the start value 1 is the second line: Down three times goes 2,
        // 3, 3.
        int Chosen;
    } cases[] = {
        {"Enter keeps the initial entry", {Char(key::kEnter)}, 1},
        {"Up stops at the first", {Ext(key::kUp), Ext(key::kUp), Char(key::kEnter)}, 0},
        {"Down stops at the last",
         {Ext(key::kDown), Ext(key::kDown), Ext(key::kDown), Char(key::kEnter)},
         3},
        {"a listed key in lower case", {Char('c'), Char(key::kEnter)}, 2},
        {"an unlisted key does nothing", {Char('3'), Char(key::kEnter)}, 1},
        {"Esc returns the initial entry", {Char('D'), Char(key::kEsc)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::Harness fresh;
        fresh.Con.Window(10, 5, 30, 8);
        fresh.Con.TextColor(7);
        fresh.Con.ClrScr();
        for (PcKey k : c.Keys) fresh.Keys.Key(k);
        // The last argument gives one key for each entry by position, so c picks entry 2. The bar
        // reaches from column 2 to one short of 21.
        EXPECT_EQ(PortMenu(fresh.Ctx, 2, 1, 21, 4, 1, kBar, "ABCD"), c.Chosen);
        for (int line = 1; line <= 4; ++line) {
            const uint8_t expected = line == c.Chosen + 1 ? kBar : 7;
            // Window columns 2..20 are screen columns 11..29.
            EXPECT_EQ(fresh.AttrAt(11, 4 + line), expected) << line;
            EXPECT_EQ(fresh.AttrAt(29, 4 + line), expected) << line;
            EXPECT_EQ(fresh.AttrAt(10, 4 + line), 7) << line;
            EXPECT_EQ(fresh.AttrAt(30, 4 + line), 7) << line;
        }
    }
}

TEST_F(StationSetupTest, DrawBoxDrawsInTheCurrentWindowAndKeepsItsColour) {
    h.Con.Window(11, 3, 30, 10);
    DrawBox(h.Ctx, 2, 2, 20, 8, 14);  // touches the window's last cell without scrolling it
    EXPECT_EQ(h.Con.TextAttr() & 0x0F, 14);
    EXPECT_EQ(h.Row(4, 12, 30), "\xC9" + std::string(17, '\xCD') + "\xBB");
    EXPECT_EQ(h.Row(7, 12, 12), "\xBA");
    EXPECT_EQ(h.Row(7, 30, 30), "\xBA");
    EXPECT_EQ(h.Row(10, 12, 30), "\xC8" + std::string(17, '\xCD') + "\xBC");
    EXPECT_EQ(h.AttrAt(30, 10), 14);
    EXPECT_EQ(h.CharAt(11, 3), ' ');
}

}  // namespace
}  // namespace teskalo
