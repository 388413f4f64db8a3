// The received-number field of the entry row and its SERIAL switch, run
// headless through the real start-up and entry loop.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "screen/log_window.h"
#include "support/running_station.h"
#include "support/serial_station.h"

namespace teskalo {
namespace {

using test::RunningStation;
using test::SerialStation;

// Golden files of a session typed with the field off; TESKALO_GENERATE=1
// writes them anew from the program as it stands.
std::string GoldenPath(const std::string& name) {
    return std::string(TESKALO_SOURCE_DIR "/tests/app/golden/") + name;
}

std::string ReadGolden(const std::string& name) {
    std::ifstream in(GoldenPath(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void CompareWithGolden(const std::string& name, const std::string& bytes) {
    if (std::getenv("TESKALO_GENERATE")) {
        std::ofstream(GoldenPath(name), std::ios::binary) << bytes;
        return;
    }
    EXPECT_EQ(bytes, ReadGolden(name)) << name;
}

// Every cell: one line of characters and one of attributes (hex) per row.
std::string ScreenDump(const RunningStation& s) {
    std::string dump;
    for (int row = 1; row <= kScreenRows; ++row) {
        dump += "c|" + s.Row(row) + "\n";
        dump += "a|";
        for (int col = 1; col <= kScreenColumns; ++col) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", s.AttrAt(col, row));
            dump += hex;
        }
        dump += "\n";
    }
    return dump;
}

// Keys that the field changes when it is on: Space in CALL, Tab in LOC, Enter
// in RR, digits; a revision of an earlier contact; an unfinished last row.
void TypeSession(test::ScriptKeyboard& k) {
    k.Type("QA2XY").Enter().Enter().Enter().Type("KP20LE").Enter();
    k.Type("QM5ABC").Key(Char(' ')).Type("IO91WM").Tab().Type("57").Enter().Enter();
    k.Ext(key::kUp).Ext(key::kUp).Enter().Enter().Type("55").Enter().Enter();
    k.Ext(key::kDown);
    k.Type("QA3Z").Key(Char(' ')).Key(Char(' ')).Enter().Enter().Type("12").Enter().Type("JO6");
}

TEST(SerialField, OffKeepsTheScreenAndTheBandFileAsTheyWere) {
    RunningStation s;
    TypeSession(s.Keys);
    EXPECT_EQ(s.Run(), -1);
    CompareWithGolden("serial_off_screen.txt", ScreenDump(s));
    CompareWithGolden("serial_off_144.bin", s.ReadFile("APRIL.144"));
    EXPECT_FALSE(s.FileExists("APRIL.QSX"));
    EXPECT_FALSE(s.FileExists("APRIL.SET"));

    // Turned on and off again, the program looks as if never turned on. (The
    // band file differs only where every command leaves its last letters in
    // the call's unused bytes.)
    RunningStation toggled;
    toggled.Keys.Type("SERIAL").Enter();
    toggled.Keys.Type("SERIAL").Enter();
    TypeSession(toggled.Keys);
    EXPECT_EQ(toggled.Run(), -1);
    EXPECT_EQ(ScreenDump(toggled), ScreenDump(s));
    EXPECT_FALSE(toggled.FileExists("APRIL.QSX"));
}

// Window columns of the line with the number, as screen columns: +1.
constexpr int kNrScreenColumn = 31;

TEST(SerialField, TakesUpToFourDigitsAndRefusesEveryOtherKey) {
    struct Case {
        const char* name;
        std::function<void(test::ScriptKeyboard&)> keys;  // typed in the number field
        const char* want;                                 // the number stored
    };
    const Case cases[] = {
        {"four digits", [](auto& k) { k.Type("0123"); }, "0123"},
        {"letters and signs refused", [](auto& k) { k.Type("1a-2B./3"); }, "123"},
        {"a fifth digit refused", [](auto& k) { k.Type("12345"); }, "1234"},
        {"backspace", [](auto& k) { k.Type("123").Key(Char(key::kBackspace)).Type("4"); }, "124"},
        // Back in the field its cursor stands on the first digit.
        {"overwritten when full", [](auto& k) { k.Type("1234").Tab().Enter().Type("9"); }, "9234"},
        {"inserted fifth refused",
         [](auto& k) { k.Type("1234").Tab().Enter().Ext(key::kAltI).Pause(1).Type("9"); }, "1234"},
        {"empty is allowed", [](auto&) {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SerialStation s;
        s.Keys.Type("QA2XY").Enter().Enter().Enter();
        c.keys(s.Keys);
        s.Keys.Enter().Type("KP20LE").Enter();
        EXPECT_EQ(s.Run(), -1);
        EXPECT_EQ(s.Ctx.Log.NextQso, 2) << "the contact completes";
        EXPECT_EQ(s.Ctx.Extras.RcvdNumber({2, 1}), c.want);
        if (*c.want)
            EXPECT_EQ(s.ReadFile("APRIL.QSX"),
                      "file=144 nr=1 rcvd=" + std::string(c.want) + "\r\n");
        else
            EXPECT_FALSE(s.FileExists("APRIL.QSX"));
        EXPECT_EQ(s.Row(10, kNrScreenColumn, kNrScreenColumn + 3),
                  (std::string(c.want) + "    ").substr(0, 4));
    }
}

// A revision that gains a square bonus, left with Enter or Down: its line keeps
// the points and the bonus apart in their own columns.
TEST(SerialField, ARevisedContactThatGainsABonusKeepsItsColumns) {
    struct Case {
        const char* name;
        std::function<void(test::ScriptKeyboard&)> leave;
    };
    const Case cases[] = {
        {"Enter", [](auto& k) { k.Enter(); }},
        {"Down", [](auto& k) { k.Ext(key::kDown); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SerialStation s;
        s.Contact("QA2XY", "", "KP20LE").Contact("QM5ABC", "", "KP20AA");
        // Contact 2 (no bonus: KP20 is held by contact 1) moved to IO91.
        // Space leads from CALL to NR, and on to LOC.
        s.Keys.Ext(key::kUp).Key(Char(' ')).Key(Char(' ')).Type("IO91WM");
        c.leave(s.Keys);
        EXPECT_EQ(s.Run(), -1);
        ASSERT_EQ(s.Ctx.Log.Slot(2).Bonus, 500);
        // POI is window columns 51..56, BON 57..59: screen columns + 1.
        EXPECT_EQ(s.Row(11, 52, 60), PointsText(s.Ctx.Log.Slot(2).Points) + " 500");
    }
}

TEST(SerialField, StandsBetweenRrAndLocInTheWalkThroughTheRow) {
    struct Case {
        const char* name;
        std::function<void(test::ScriptKeyboard&)> keys;
        int wantColumn;  // window column of the cursor afterwards
    };
    const Case cases[] = {
        {"Enter in RR goes to the number", [](auto& k) { k.Type("QA1AB").Enter().Enter().Enter(); },
         30},
        {"Enter in the number goes to LOC",
         [](auto& k) { k.Type("QA1AB").Enter().Enter().Enter().Enter(); }, 40},
        {"Tab in the number goes back to RR",
         [](auto& k) { k.Type("QA1AB").Enter().Enter().Enter().Tab(); }, 26},
        {"Tab in LOC goes back to the number",
         [](auto& k) { k.Type("QA1AB").Key(Char(' ')).Enter().Tab(); }, 30},
        {"Space in an empty CALL goes to the number", [](auto& k) { k.Key(Char(' ')); }, 30},
        {"Space after a call goes to the number", [](auto& k) { k.Type("QA1AB").Key(Char(' ')); },
         30},
        {"Space in the number goes on to LOC",
         [](auto& k) { k.Type("QA1AB").Key(Char(' ')).Key(Char(' ')); }, 40},
        {"Space in LOC goes back to CALL",
         [](auto& k) { k.Type("QA1AB").Key(Char(' ')).Enter().Key(Char(' ')); }, 11},
        {"an F key keeps the number field",
         [](auto& k) { k.Type("QA1AB").Key(Char(' ')).Ext(key::kF2); }, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SerialStation s;
        c.keys(s.Keys);
        s.Run();
        EXPECT_EQ(s.Con.WhereX(), c.wantColumn);
        EXPECT_EQ(s.Ctx.Log.NextQso, 1);
    }
}

// The files of a log with numbers on 144 MHz and in the microwave file.
std::map<std::string, std::string> LogWithNumbers() {
    SerialStation s;
    s.Contact("QA2XY", "15", "KP20LE").Contact("QM5ABC", "", "IO91WM");
    s.Contact("QA3Z", "0123", "JO69AA");
    s.Keys.Ext(key::kAlt1 + 3);  // 1.3 GHz
    s.Contact("QB1AA", "7", "JO59JW");
    s.Keys.Ext(key::kAlt1 + 1);  // back to 144 MHz
    s.Quit();
    EXPECT_EQ(s.Run(), 0);
    std::map<std::string, std::string> files;
    for (const char* name : {"APRIL.PAR", "APRIL.144", "APRIL.~MI", "APRIL.QSX", "APRIL.SET"})
        files[name] = s.ReadFile(name);
    return files;
}

void Install(RunningStation& s, const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) s.WriteFile(name, bytes);
}

TEST(SerialField, NumbersAreStoredWithTheirContactsAndReadBackAtTheNextStart) {
    const auto files = LogWithNumbers();
    EXPECT_EQ(files.at("APRIL.QSX"),
              "file=144 nr=1 rcvd=15\r\nfile=144 nr=3 rcvd=0123\r\n"
              "file=~MI nr=1 rcvd=7\r\n");
    EXPECT_NE(files.at("APRIL.SET").find("SERIAL=ON\r\n"), std::string::npos);

    // The next start shows them, and a revised number rewrites the file at once.
    RunningStation again;
    Install(again, files);
    again.Keys.Ext(key::kUp).Ext(key::kUp).Key(Char(' ')).Type("9").Enter().Enter();
    EXPECT_EQ(again.Run(), -1);
    EXPECT_EQ(again.Row(2, 43, 54), "SERIAL :  ON");
    EXPECT_EQ(again.Row(9, 31, 32), "NR");
    EXPECT_EQ(again.Row(10, 2, 60), "   1 0807 QA2XY      59  59  15   144M KP20LE SSB  785  500");
    EXPECT_EQ(again.Row(11, 2, 35), "   2 0807 QM5ABC     59  59  9    ");
    EXPECT_EQ(again.Row(12, 27, 35), "59  0123 ");
    EXPECT_EQ(again.ReadFile("APRIL.QSX"),
              "file=144 nr=1 rcvd=15\r\nfile=144 nr=2 rcvd=9\r\n"
              "file=144 nr=3 rcvd=0123\r\nfile=~MI nr=1 rcvd=7\r\n");
    EXPECT_EQ(again.ReadFile("APRIL.144"), files.at("APRIL.144"));
}

// A number changed on an earlier contact is on disk as soon as the contact is
// left, whatever key leaves it and from whichever field: the run then ends
// without a quit, as in a crash, and the next start shows the new number.
TEST(SerialField, ARevisedNumberAloneIsWrittenWhenTheContactIsLeft) {
    struct Case {
        const char* Name;
        std::function<void(test::ScriptKeyboard&)> Leave;
    };
    const Case cases[] = {
        {"Up from NR", [](test::ScriptKeyboard& k) { k.Ext(key::kUp); }},
        {"Down from NR", [](test::ScriptKeyboard& k) { k.Ext(key::kDown); }},
        {"PgUp from NR", [](test::ScriptKeyboard& k) { k.Ext(key::kPgUp); }},
        {"Enter to LOC, then Up", [](test::ScriptKeyboard& k) { k.Enter().Ext(key::kUp); }},
        {"on to CALL, then another band",
         [](test::ScriptKeyboard& k) { k.Enter().Key(Char(' ')).Ext(key::kAlt1 + 3); }},
    };
    const auto files = LogWithNumbers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RunningStation s;
        Install(s, files);
        // Contact 2, logged without a number, gets one.
        s.Keys.Ext(key::kUp).Ext(key::kUp).Key(Char(' ')).Type("9");
        c.Leave(s.Keys);
        EXPECT_EQ(s.Run(), -1);
        EXPECT_EQ(s.ReadFile("APRIL.QSX"),
                  "file=144 nr=1 rcvd=15\r\nfile=144 nr=2 rcvd=9\r\n"
                  "file=144 nr=3 rcvd=0123\r\nfile=~MI nr=1 rcvd=7\r\n");
        EXPECT_EQ(s.ReadFile("APRIL.144"), files.at("APRIL.144"));

        RunningStation after;
        for (const char* name : {"APRIL.PAR", "APRIL.144", "APRIL.~MI", "APRIL.QSX", "APRIL.SET"})
            after.WriteFile(name, s.ReadFile(name));
        EXPECT_EQ(after.Run(), -1);
        EXPECT_EQ(after.Row(11, 2, 35), "   2 0807 QM5ABC     59  59  9    ");
    }
}

// A write of the number that fails is told, leaves the file as it was and is
// made again later (here at quit).
TEST(SerialField, ARevisedNumberThatCannotBeWrittenIsKeptAndWrittenLater) {
    const auto files = LogWithNumbers();
    RunningStation s;
    Install(s, files);
    s.Keys.Ext(key::kUp).Ext(key::kUp).Key(Char(' ')).Type("9");
    s.Keys.Do([&s] {
        s.FileFaults.FailCall(test::FileOp::Rename, s.FileFaults.Calls(test::FileOp::Rename) + 1,
                              ENOSPC);
    });
    s.Keys.Ext(key::kUp);
    s.Keys.Do([&s, &files] {
        EXPECT_EQ(s.ReadFile("APRIL.QSX"), files.at("APRIL.QSX"));
        EXPECT_TRUE(s.Ctx.Unsaved.Extras);
        EXPECT_NE(s.Row(25).find("APRIL.QSX: No space left on device"), std::string::npos)
            << s.Row(25);
    });
    s.Quit();
    EXPECT_EQ(s.Run(), 0);
    EXPECT_NE(s.ReadFile("APRIL.QSX").find("file=144 nr=2 rcvd=9\r\n"), std::string::npos);
}

// Going through the number without changing it writes nothing.
TEST(SerialField, AnUnchangedNumberLeavesTheFileAlone) {
    const auto files = LogWithNumbers();
    RunningStation s;
    Install(s, files);
    s.WriteFile("APRIL.QSX", files.at("APRIL.QSX") + "file=144 nr=1 rcvd=15\r\n");
    s.Keys.Ext(key::kUp).Ext(key::kUp).Ext(key::kUp).Key(Char(' ')).Type("1");
    s.Keys.Key(Char(key::kBackspace)).Type("5").Ext(key::kDown);
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.ReadFile("APRIL.QSX"), files.at("APRIL.QSX") + "file=144 nr=1 rcvd=15\r\n");
}

TEST(SerialField, OffHidesTheNumbersAndARevisionKeepsThem) {
    auto files = LogWithNumbers();
    files.erase("APRIL.SET");
    RunningStation off;
    Install(off, files);
    // Contact 1 revised with the field off: its number stays.
    off.Keys.Ext(key::kUp).Ext(key::kUp).Ext(key::kUp).Key(Char(' ')).Type("IO91WM").Enter();
    EXPECT_EQ(off.Run(), -1);
    EXPECT_EQ(off.Row(10, 2, 60), "      1 0807 QA2XY      59  59  144M IO91WM SSB 1156  500  ");
    EXPECT_EQ(off.Ctx.Extras.RcvdNumber({2, 1}), "15");
    EXPECT_EQ(off.ReadFile("APRIL.QSX"), files.at("APRIL.QSX"));
}

TEST(SerialField, ADamagedLineIsSkippedWithAMessageAndTheLogLoads) {
    auto files = LogWithNumbers();
    files["APRIL.QSX"] = "file=144 nr=1 rcvd=15\r\nfile=144 nr=2 rcvd=12345\r\nnr=3\r\n";
    RunningStation s;
    Install(s, files);
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.Ctx.Log.NextQso, 4);
    EXPECT_EQ(s.Row(25, 3, 60), "  (1 of 2) APRIL.QSX line 2 skipped: bad received number 1");
    EXPECT_EQ(s.Row(10, 31, 34), "15  ");
}

}  // namespace
}  // namespace teskalo
