// The command table: which texts are commands, and what each command changes
// in the settings and shows in the header or on the bottom line.

#include "app/command_interpreter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "app/main_header.h"
#include "keyer/key_port.h"
#include "support/harness.h"
#include "support/keyer_fakes.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using test::Harness;

TEST(MatchCommand, KeywordsAndTheirMatchRules) {
    struct Case {
        const char* text;
        const char* want;  // empty: a call
    };
    const Case cases[] = {
        // Whole keywords: nothing may follow.
        {"QUIT", "QUIT"},
        {"REPORTS", ""},
        {"HELPME", ""},
        {"QRB1", ""},
        {"QUI", ""},
        {"quit", ""},
        {"DIRECT", ""},
        {"PRINTLOG", "PRINTLOG"},
        {"PRINTLOGS", ""},
        // Keywords with an argument, which may be empty.
        {"CQCQ", "CQCQ"},
        {"CQCQ5", "CQCQ"},
        {"CQCQAB", "CQCQ"},
        {"CQC", ""},
        {"SOUND", "SOUND"},
        {"SOUND800", "SOUND"},
        {"QRQ", "QRQ"},
        {"QRQ50", "QRQ"},
        {"QR", ""},
        // COM and LPT need their port character.
        {"COM", ""},
        {"LPT", ""},
        {"COM1", "COM"},
        {"COM0", "COM"},
        {"LPTX", "LPT"},
        {"CO", ""},
        // Only the first ten characters count.
        {"SOUND800XYZW", "SOUND"},
        {"ABBREVIATED", ""},
        {"QRQ50123456", "QRQ"},
        // The Linux console's keys as commands; calls that begin alike stay calls.
        {"CW", "CW"},
        {"CWA", ""},
        {"FM5XY", ""},
        {"AM1AB", ""},
        {"SSB2", ""},
        {"WPM", "WPM"},
        {"WPM25", "WPM"},
        {"WP", ""},
        {"WIPED", ""},
        // Calls.
        {"QA1AB", ""},
        {"DL0ABC", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MatchCommand(c.text), c.want);
    }
    for (const char* keyword :
         {"REPORT", "DIR",    "ADIF",   "DBASE",   "ABBREV",  "TIME", "RTS", "HELP",
          "CHK",    "ASCII",  "LOC",    "QRB",     "AURORA",  "MEM",  "SSB", "AM",
          "FM",     "DASHUP", "DASHDN", "SPACEUP", "SPACEDN", "WIPE"}) {
        SCOPED_TRACE(keyword);
        EXPECT_EQ(MatchCommand(keyword), keyword);
    }
}

// The main screen header drawn as at start-up, on a machine with COM1, COM2 and LPT1.
struct Commands : testing::Test, Harness {
    test::FakePortRegisters Regs;

    Commands() {
        Ctx.Registers = &Regs;
        PortSlots& s = Ctx.Ports.Slots;
        s.ComCount = 2;
        s.ComDevice = {"com1-dev", "com2-dev", "", ""};
        s.ComBase = {0x3F8, 0x2F8, 0, 0};
        s.LptCount = 1;
        s.LptDevice = {"lpt1-dev", "", "", ""};
        s.LptBase = {0x378, 0, 0, 0};
        Ctx.Log.LogName = "APRIL";
        Ctx.Station.OwnCall = "QA1AB";
        Ctx.Station.KeyPortRegister = 0x3F8 + 4;
        DrawMainHeader(Ctx, SelectPortByRegister(Ctx).Name);
    }

    // Header field text: x, y as positions of the header window (column 1 = screen column 2).
    std::string Header(int x, int y, int width) const { return Row(y, x + 1, x + width); }
    bool Run(const std::string& text) { return CommandInterpreter(Ctx, text); }
    std::vector<Cell> Cells() const {
        std::vector<Cell> cells;
        for (int r = 0; r < kScreenRows; ++r)
            for (int c = 0; c < kScreenColumns; ++c) cells.push_back(Screen.Get(c, r));
        return cells;
    }
};

TEST_F(Commands, EmptyTextIsHandledAndACallChangesNothing) {
    const auto before = Cells();
    EXPECT_TRUE(Run(""));
    EXPECT_FALSE(Run("QA1AB"));
    EXPECT_FALSE(Run("REPORTS"));
    EXPECT_EQ(Cells(), before);
    EXPECT_TRUE(Ctx.Keyer.SidetoneOn);
    EXPECT_TRUE(Ctx.Entry.AbbrevOn);
}

TEST_F(Commands, SoundTogglesTheSidetoneAndTakesAValidFrequency) {
    struct Step {
        const char* text;
        bool on;
        uint16_t hz;
        const char* shown;
    };
    const Step steps[] = {
        {"SOUND800", false, 800, "OFF    "},   // switches off and still sets 800 Hz
        {"SOUND", true, 800, "800 Hz "},       // toggles and keeps the frequency
        {"SOUND1200", false, 120, "OFF    "},  // only characters 6..8
        {"SOUNDAB", true, 120, "120 Hz "},     // no valid number: kept
        {"SOUND-1", false, 65535, "OFF    "},  // the low 16 bits, no range check
        {"SOUND7", true, 7, "7 Hz   "},        // the longer value before is wiped
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_TRUE(Run(s.text));
        EXPECT_EQ(Ctx.Keyer.SidetoneOn, s.on);
        EXPECT_EQ(Ctx.Keyer.SidetoneHz, s.hz);
        EXPECT_EQ(Header(33, 4, 20), std::string("CW TONE   :  ") + s.shown);
    }
    EXPECT_EQ(AttrAt(47, 4), 0x4F);  // white on red
}

TEST_F(Commands, QrqSetsTheAccelerationUpTo60WpmInAll) {
    Ctx.Station.CwSpeed = 25;
    struct Step {
        const char* text;
        uint8_t want;
        const char* shown;
    };
    const Step steps[] = {
        {"QRQ10", 10, "10 WPM "},  {"QRQ", 10, "10 WPM "}, {"QRQ5X", 10, "10 WPM "},
        {"QRQ50", 35, "35 WPM "},  {"QRQ7", 7, "7 WPM  "}, {"QRQ-5", 35, "35 WPM "},
        {"QRQ123", 12, "12 WPM "},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_TRUE(Run(s.text));
        EXPECT_EQ(Ctx.Station.CwAcceleration, s.want);
        EXPECT_EQ(Header(5, 6, 21), std::string("CW ACCEL. :   ") + s.shown);
    }
}

// The tick reads the acceleration (at every "+") and the abbreviation flag
// (in the macros): these commands change them only with the ticks held off, so
// the tick never sees QRQ's value before the 60 WPM limit.
TEST_F(Commands, TickSettingsChangeOnlyWithTheTicksHeldOff) {
    Ctx.Station.CwSpeed = 25;
    Ctx.Station.CwAcceleration = 10;
    struct Case {
        const char* text;
        std::function<int()> value;
        int before, after;
    };
    const Case cases[] = {
        {"QRQ50", [this] { return int{Ctx.Station.CwAcceleration}; }, 10, 35},
        {"ABBREV", [this] { return int{Ctx.Entry.AbbrevOn}; }, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_lock<TickLock> tick(Ctx.TickMutex);
        std::thread command([this, &c] { Run(c.text); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(c.value(), c.before);
        tick.unlock();
        command.join();
        EXPECT_EQ(c.value(), c.after);
    }
}

TEST_F(Commands, TogglesShowTheirStateBehindTheLabels) {
    EXPECT_TRUE(Run("ABBREV"));
    EXPECT_FALSE(Ctx.Entry.AbbrevOn);
    EXPECT_EQ(Header(33, 6, 16), "CW ABBREV :  OFF");
    EXPECT_TRUE(Run("ABBREV"));
    EXPECT_EQ(Header(33, 6, 16), "CW ABBREV :  ON ");

    EXPECT_TRUE(Run("CHK"));
    EXPECT_TRUE(Ctx.Station.ChkOn);
    EXPECT_EQ(Header(33, 7, 22), "DBASE/CHK :  OFF / ON ");
    EXPECT_TRUE(Run("CHK"));
    EXPECT_EQ(Header(33, 7, 22), "DBASE/CHK :  OFF / OFF");

    const auto before = Cells();
    EXPECT_TRUE(Run("AURORA"));
    EXPECT_TRUE(Ctx.Entry.AuroraOn);
    EXPECT_EQ(Cells(), before);  // nothing is shown
    // The log window is current again, green.
    EXPECT_EQ(Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(Con.TextAttr() >> 4, 2);
}

TEST_F(Commands, APortWhoseDeviceCannotBeOpenedIsToldOnTheBottomLine) {
    Regs.Failing.insert("com2-dev");
    EXPECT_TRUE(Run("COM2"));
    EXPECT_EQ(Row(25, 3, 37).rfind("COM2 cannot open com2-dev", 0), 0u);
    EXPECT_EQ(Header(5, 7, 18), "PORT CW   :   COM2");

    // A long device name and its reason are shown whole.
    Ctx.Ports.Slots.ComDevice[0] = "/dev/serial/by-id/usb-FTDI_A1";
    Regs.Failing.insert("/dev/serial/by-id/usb-FTDI_A1");
    EXPECT_TRUE(Run("COM1"));
    EXPECT_EQ(Row(25, 3, 60),
              "COM1 cannot open /dev/serial/by-id/usb-FTDI_A1" + std::string(12, ' '));
}

TEST_F(Commands, ComAndLptSelectAnExistingPortOrSayThereIsNone) {
    EXPECT_TRUE(Run("COM2"));
    EXPECT_EQ(Ctx.Station.KeyPortRegister, 0x2F8 + 4);
    EXPECT_EQ(Header(5, 7, 18), "PORT CW   :   COM2");

    EXPECT_TRUE(Run("COM3"));
    EXPECT_EQ(Row(25, 3, 37), "  No COM3on this machine...        ");
    EXPECT_EQ(AttrAt(3, 25), 0x6F);  // white on brown
    EXPECT_EQ(Ctx.Station.KeyPortRegister, 0x2F8 + 4);
    EXPECT_EQ(Header(5, 7, 18), "PORT CW   :   COM2");

    EXPECT_TRUE(Run("LPT1"));
    EXPECT_EQ(Ctx.Station.KeyPortRegister, 0x378 + 2);
    EXPECT_EQ(Header(5, 7, 18), "PORT CW   :   LPT1");
    EXPECT_TRUE(Run("LPT2"));
    EXPECT_EQ(Row(25, 3, 29), "  No LPT2on this machine...");
    EXPECT_EQ(Ctx.Station.KeyPortRegister, 0x378 + 2);

    // The header shows the command as typed, and a shorter one after it whole.
    EXPECT_TRUE(Run("COM1-OPTO"));
    EXPECT_EQ(Header(5, 7, 23), "PORT CW   :   COM1-OPTO");
    EXPECT_TRUE(Run("COM2"));
    EXPECT_EQ(Header(5, 7, 27), "PORT CW   :   COM2         ");
}

TEST_F(Commands, ARefusedPortKeepsRtsAndTheHeaderTrue) {
    ASSERT_TRUE(Run("RTS"));
    const auto before = Header(5, 7, 27) + Header(5, 8, 27);
    const auto value = Regs.Value;
    for (const char* text : {"LPT3", "COM4", "COM0"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Run(text));
        EXPECT_EQ(Regs.Value, value);
        EXPECT_TRUE(Regs.Bit(0x3F8 + 4, 1));
        EXPECT_EQ(Header(5, 7, 27) + Header(5, 8, 27), before);
    }
    // Another port starts with RTS down, and the header follows.
    EXPECT_TRUE(Run("COM2"));
    EXPECT_FALSE(Regs.Bit(0x2F8 + 4, 1));
    EXPECT_EQ(Header(5, 8, 27), "RTS STAT. :   0 V          ");
}

TEST_F(Commands, ComWithoutAPortDigitIsRefusedAndThePortKept) {
    const auto driver = Ctx.Ports.Driver;
    for (const char* text : {"COM0", "COMX", "LPT0"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Run(text));
        EXPECT_EQ(Row(25, 3, 29), "  No " + std::string(text) + "on this machine...");
        EXPECT_EQ(Ctx.Station.KeyPortRegister, 0x3F8 + 4);
        EXPECT_EQ(Ctx.Ports.Driver, driver);
        EXPECT_EQ(Header(5, 7, 18), "PORT CW   :   COM1");
    }
}

TEST_F(Commands, RtsAlternatesOnASerialPortOnly) {
    EXPECT_TRUE(Run("RTS"));
    EXPECT_EQ(Header(5, 8, 19), "RTS STAT. :   +12 V");
    EXPECT_TRUE(Regs.Bit(0x3F8 + 4, 1));
    EXPECT_TRUE(Run("RTS"));
    EXPECT_EQ(Header(5, 8, 19), "RTS STAT. :   0 V  ");
    EXPECT_FALSE(Regs.Bit(0x3F8 + 4, 1));

    ASSERT_TRUE(Run("LPT1"));
    const auto before = Cells();
    const auto value = Regs.Value;
    EXPECT_TRUE(Run("RTS"));
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(Regs.Value, value);
}

TEST_F(Commands, CqcqTogglesTheLoopWithThePauseOfItsArgument) {
    struct Step {
        const char* text;
        bool on;
        int32_t delay;
        const char* shown;
    };
    const Step steps[] = {
        {"CQCQ", true, 60, "ON 3 sec."},      {"CQCQ", false, 60, "OFF      "},
        {"CQCQ5", true, 90, "ON 5 sec."},     {"CQCQ0", false, 60, "OFF      "},
        {"CQCQAB", true, 60, "ON 3 sec."},    {"CQCQ123", false, 216, "OFF      "},
        {"CQCQ123", true, 216, "ON 12 sec."},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        Ctx.Keyer.CqLoopPaused = true;
        EXPECT_TRUE(Run(s.text));
        EXPECT_EQ(Ctx.Keyer.CqLoopEnabled, s.on);
        EXPECT_EQ(Ctx.Keyer.CqDelay, s.delay);
        EXPECT_EQ(Ctx.Keyer.CqTimer, s.delay - 5);
        EXPECT_EQ(Ctx.Keyer.CqLoopPaused, !s.on);  // switching on clears the pause
        EXPECT_EQ(Header(33, 8, 13 + static_cast<int>(std::string(s.shown).size())),
                  std::string("F1 LOOP   :  ") + s.shown);
    }
}

TEST_F(Commands, MemShowsTheFreeSlotsOnTheBottomLine) {
    Ctx.Log.LogCapacity = 1000;
    Ctx.Log.NextQso = 11;
    EXPECT_TRUE(Run("MEM"));
    EXPECT_EQ(Row(25, 3, 38), "  Memory available for 990 QSO`s    ");
    EXPECT_EQ(AttrAt(38, 25), 0x6F);
    EXPECT_NE(AttrAt(39, 25), 0x6F);
}

TEST_F(Commands, WpmSetsTheSpeedWithinTheLimitsOfTheSpeedKeys) {
    struct Step {
        const char* text;
        int want;
        const char* message;  // what the message line says; empty: nothing
    };
    const Step steps[] = {
        {"WPM45", 45, ""},
        {"WPM", 45, "SPEED STAYS 45 WPM (WPM20..60)"},
        {"WPMX", 45, "SPEED STAYS 45 WPM (WPM20..60)"},
        {"WPM99", 60, "SPEED 60 WPM: 20..60 WPM ONLY"},
        {"WPM5", 20, "SPEED 20 WPM: 20..60 WPM ONLY"},
        {"WPM-7", 20, "SPEED 20 WPM: 20..60 WPM ONLY"},
        {"WPM259", 25, ""},
        {"WPM61", 60, "SPEED 60 WPM: 20..60 WPM ONLY"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        Ctx.Keyer.Timing = CwTiming{1, 1, 1, 1};
        for (int col = 0; col < kScreenColumns; ++col) Screen.Set(col, 18, Cell{' ', 0});
        EXPECT_TRUE(Run(s.text));
        EXPECT_EQ(Ctx.Station.CwSpeed, s.want);
        const std::string message = Row(19, 15, 50);
        EXPECT_EQ(message.substr(0, message.find_last_not_of(' ') + 1), std::string(s.message));
        EXPECT_EQ(Header(33, 5, 16), "SPEED     :  " + std::to_string(s.want) + " ");
        // Without a number nothing is recomputed.
        const bool number = std::string(s.text).find_first_of("0123456789") != std::string::npos;
        EXPECT_EQ(Ctx.Keyer.Timing.DotTicks, number ? 300 / s.want : 1);
    }
}

// Each command for a key the Linux console takes leaves the program exactly
// as the key does: typed into the CALL field of the entry row and ended with
// Enter, it gives the same screen and the same keyer and log state.
TEST(ConsoleKeyCommands, DoWhatTheirKeysDo) {
    struct Case {
        const char* command;
        std::function<void(test::ScriptKeyboard&)> key;
        std::function<void(test::ScriptKeyboard&)> before = [](test::ScriptKeyboard&) {};
    };
    auto ext = [](uint8_t scan) { return [scan](test::ScriptKeyboard& k) { k.Ext(scan); }; };
    const Case cases[] = {
        {"CW", ext(key::kAltF2)},
        {"FM", ext(key::kAltF1)},
        {"AM", [](test::ScriptKeyboard& k) { k.Ext(key::kAltF2).Ext(key::kAltF2); }},
        {"SSB", [](test::ScriptKeyboard&) {}},  // the mode already: nothing changes
        {"WPM42", ext(key::kCtrlPgUp)},
        {"WPM22", ext(key::kCtrlPgDn)},
        {"WPM34", ext(key::kCtrlRight)},
        {"WPM30", ext(key::kCtrlLeft)},
        {"DASHUP", ext(key::kCtrlF1)},
        {"DASHDN", ext(key::kCtrlF2)},
        {"SPACEUP", ext(key::kCtrlF3)},
        {"SPACEDN", ext(key::kCtrlF4)},
        // A half-typed contact: the key from its LOC field, the command after
        // the call is erased.
        {"WIPE", [](test::ScriptKeyboard& k) { k.Ext(key::kAltF8); },
         [](test::ScriptKeyboard& k) { k.Type("QA2XY").Enter().Enter().Enter().Type("JO60"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        test::RunningStation byKey, byCommand;
        c.before(byKey.Keys);
        c.key(byKey.Keys);
        c.before(byCommand.Keys);
        if (std::string(c.command) == "WIPE")
            byCommand.Keys.Key(Char(' ')).Type(std::string(5, '\b'));
        byCommand.Keys.Type(c.command).Enter();
        ASSERT_EQ(byKey.Run(), -1);
        ASSERT_EQ(byCommand.Run(), -1);

        for (int row = 1; row <= kScreenRows; ++row)
            EXPECT_EQ(byCommand.Row(row), byKey.Row(row)) << "row " << row;
        const Context &k = byKey.Ctx, &m = byCommand.Ctx;
        EXPECT_EQ(m.Log.CurrentMode, k.Log.CurrentMode);
        EXPECT_EQ(m.Station.CwSpeed, k.Station.CwSpeed);
        EXPECT_EQ(m.Keyer.DashNumerator, k.Keyer.DashNumerator);
        EXPECT_EQ(m.Keyer.GapFactor, k.Keyer.GapFactor);
        EXPECT_EQ(m.Keyer.Timing.DashTicks, k.Keyer.Timing.DashTicks);
        EXPECT_EQ(m.Keyer.Timing.ElementGapTicks, k.Keyer.Timing.ElementGapTicks);
        const QsoRecord &rk = k.Log.Slot(1), &rm = m.Log.Slot(1);
        EXPECT_EQ(rm.Call.Str(), rk.Call.Str());
        EXPECT_EQ(rm.Loc.Str(), rk.Loc.Str());
        EXPECT_EQ(rm.Mode.Str(), rk.Mode.Str());
        EXPECT_EQ(rm.RstSent.Str(), rk.RstSent.Str());
    }
}

TEST_F(Commands, HelpShowsTheHelpUntilEsc) {
    const auto before = Cells();
    Keys.Esc();
    EXPECT_TRUE(Run("HELP"));
    EXPECT_EQ(Keys.Remaining(), 0u);
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(Con.TextAttr() >> 4, 2);
}

}  // namespace
}  // namespace teskalo
