// At start the temporary files of this log's whole-file writes that a crash
// cut off are removed, and only those.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/log_lock.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

TEST(LeftoverTemps, OnlyThisLogsOwnTemporaryFilesAreRemovedAtStart) {
    const std::vector<std::string> leftovers = {"APRIL.QSX.a1B2c3", "APRIL.144.XXXXXX",
                                                "APRIL_144.EDI.q0Q0q0", "CALL_LOC.DAT.Zz9Yy8"};
    const std::vector<std::string> lookAlikes = {
        "APRIL2.QSX.a1B2c3",   // another log's
        "APRIL.QSX.a1B2c",     // five characters
        "APRIL.QSX.a1B2c3d",   // seven
        "APRIL.QSX.a1-2c3",    // not a letter or digit
        "APRIL.TXT.abcdef",    // not a file this program writes
        "april.QSX.abcdef",    // another name on disk
        "APRIL.SET",           // the file itself
        "APRIL.SET.lnk123",    // a link: its target is not ours
        "APRIL.PAR.dir123/x",  // a directory
    };
    struct Case {
        const char* Name;
        bool OtherLogOpen;  // CALL_LOC.DAT's temporary file may be its write in progress
        int Removed;
        const char* Shown;
    };
    const Case cases[] = {
        {"alone", false, 4, "4 leftover temporary files removed"},
        {"another log open", true, 3, "3 leftover temporary files removed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::RunningStation s;
        const std::string dir = s.Dir.Path() + "/";
        for (const std::string& name : leftovers) s.WriteFile(name, "half a rewrite");
        for (const std::string& name : lookAlikes) {
            if (name.ends_with("/x")) {
                ASSERT_EQ(mkdir((dir + name.substr(0, name.size() - 2)).c_str(), 0755), 0);
                s.WriteFile(name, "KEPT=1\r\n");
            } else if (name.find("lnk") != std::string::npos) {
                s.WriteFile("TARGET", "KEPT=1\r\n");
                ASSERT_EQ(symlink("TARGET", (dir + name).c_str()), 0);
            } else {
                s.WriteFile(name, "KEPT=1\r\n");
            }
        }
        LogLock other;
        if (c.OtherLogOpen) {
            ASSERT_TRUE(other.Acquire(s.Dir.Path(), "MAY"));
        }

        EXPECT_EQ(s.Run(), -1);
        EXPECT_NE(s.Row(25).find(c.Shown), std::string::npos) << s.Row(25);
        for (const std::string& name : leftovers)
            EXPECT_EQ(s.FileExists(name), c.OtherLogOpen && name.starts_with("CALL_LOC")) << name;
        for (const std::string& name : lookAlikes) EXPECT_TRUE(s.FileExists(name)) << name;
        EXPECT_TRUE(s.FileExists("TARGET"));
    }
}

TEST(LeftoverTemps, NothingLeftOverNothingSaid) {
    test::RunningStation s;
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.Row(25).find("leftover"), std::string::npos) << s.Row(25);
}

}  // namespace
}  // namespace teskalo
