// The received-number field of the entry row and its SERIAL switch, run
// headless through the real start-up and entry loop.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/running_station.h"

namespace teskalo {
namespace {

using test::RunningStation;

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
}

}  // namespace
}  // namespace teskalo
