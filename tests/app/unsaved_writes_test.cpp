// A contact whose store fails stays on screen marked "*", keeps the log on its
// band file, and is written by SAVE once writing works again.

#include "app/unsaved_writes.h"

#include <gtest/gtest.h>

#include <cerrno>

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
    // A box that needs a key, so that the operator knows the band is still 144 MHz.
    s.Keys.Do([&] {
        EXPECT_NE(s.Row(22).find("QSOs not saved: still on 144MHz, SAVE retries"),
                  std::string::npos)
            << s.Row(22);
    });
    s.Keys.Ext(key::kAlt1 + 2);  // the band key again only closes it
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.Row(22).find("QSOs not saved"), std::string::npos) << "the box is closed";
    ASSERT_TRUE(s.FileFaults.Failed());
    EXPECT_EQ(s.ReadFile("APRIL.144").size(), 56u);
    EXPECT_EQ(s.Ctx.Unsaved.Contacts, std::set<int>{2});
    EXPECT_EQ(s.Row(11, 2, 13), "      2*0807");
    EXPECT_EQ(s.Row(10, 9, 9), " ");
    EXPECT_NE(s.Row(25).find("Cannot fsync APRIL.144: No space left on device"), std::string::npos);
    EXPECT_EQ(s.Ctx.Log.CurrentBand, 2);  // still 144 MHz

    s.Keys.Type("SAVE").Enter();
    EXPECT_THROW(RunEntryLoop(s.Ctx), test::ScriptExhausted);
    EXPECT_EQ(s.ReadFile("APRIL.144").size(), 112u);
    EXPECT_TRUE(s.Ctx.Unsaved.Contacts.empty());
    EXPECT_EQ(s.Row(11, 2, 13), "      2 0807");
    EXPECT_NE(s.Row(25).find("Saved"), std::string::npos);
}

// The band key retries first: once the waiting contacts are written the band
// changes as the operator asked.
TEST(UnsavedWrites, ABandKeyWritesTheWaitingContactsAndThenChangesBand) {
    test::RunningStation s;
    s.Keys.Do([&] { s.FileFaults.FailWritesTo("APRIL.144", ENOSPC); });
    s.Contact("QA2XY", "KP20LE");
    s.Keys.Do([&] {
        EXPECT_EQ(s.Ctx.Unsaved.Contacts, std::set<int>{1});
        s.FileFaults.StopFailingWrites();
    });
    s.Keys.Ext(key::kAlt1 + 2);
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.ReadFile("APRIL.144").size(), 56u);
    EXPECT_TRUE(s.Ctx.Unsaved.Contacts.empty());
    EXPECT_EQ(s.Ctx.Log.CurrentBand, 3);
    EXPECT_EQ(s.Ctx.Log.LogFileName, "APRIL.432");
    EXPECT_EQ(s.Row(22).find("QSOs not saved"), std::string::npos);
}

}  // namespace
}  // namespace teskalo
