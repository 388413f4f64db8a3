// A contact whose store fails stays on screen marked "*", keeps the log on its
// band file, and is written by SAVE once writing works again.

#include "app/unsaved_writes.h"

#include <gtest/gtest.h>

#include "support/running_station.h"

namespace teskalo {
namespace {

TEST(UnsavedWrites, AFailedStoreIsMarkedKeptOnItsBandAndWrittenBySave) {
    test::RunningStation s;
    s.Contact("QA2XY", "KP20LE");
    s.Keys.Pause(1);  // the keys after it are read once it is stored
    s.Contact("QM5ABC", "IO91WM");
    // Once contact 1 is on disk the next record write fails, and so does the
    // retry that the band change makes: the disk is still full.
    int failures = 0;
    s.Keys.BeforeKey = [&] {
        const bool due = failures == 0 ? s.ReadFile("APRIL.144").size() >= 56
                                       : failures == 1 && s.FileFaults.Failed();
        if (!due) return;
        ++failures;
        s.FileFaults.FailCall(test::FileOp::Fsync, s.FileFaults.Calls(test::FileOp::Fsync) + 1,
                              ENOSPC);
    };
    s.Keys.Ext(key::kAlt1 + 2);  // 432 MHz: refused while contact 2 is unsaved
    EXPECT_EQ(s.Run(), -1);
    ASSERT_TRUE(s.FileFaults.Failed());
    EXPECT_EQ(s.ReadFile("APRIL.144").size(), 56u);
    EXPECT_EQ(s.Ctx.Unsaved.Contacts, std::set<int>{2});
    EXPECT_EQ(s.Row(11, 2, 13), "      2*0807");
    EXPECT_EQ(s.Row(10, 9, 9), " ");
    EXPECT_NE(s.Row(25).find("Cannot fsync APRIL.144: No space left on device"), std::string::npos);
    EXPECT_EQ(s.Ctx.Log.CurrentBand, 2);  // still 144 MHz
    EXPECT_NE(s.Row(19).find("QSOS NOT SAVED: SAVE, THEN BAND"), std::string::npos);

    s.Keys.Type("SAVE").Enter();
    EXPECT_THROW(RunEntryLoop(s.Ctx), test::ScriptExhausted);
    EXPECT_EQ(s.ReadFile("APRIL.144").size(), 112u);
    EXPECT_TRUE(s.Ctx.Unsaved.Contacts.empty());
    EXPECT_EQ(s.Row(11, 2, 13), "      2 0807");
    EXPECT_NE(s.Row(25).find("Saved"), std::string::npos);
}

}  // namespace
}  // namespace teskalo
