// The per-contact file: appended as contacts are stored, rewritten whole on a
// revision, read back with damaged lines skipped.

#include "database/contact_extras_file.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

// extras is the memory side that both store calls change along with the file. Read loads the file
// into a new object, so comparing the two shows that they agree.
struct ExtrasFile : ::testing::Test {
    test::Harness h;
    ContactExtras extras;

    // A key is a band index and a contact number. Index 1 is written as file=50, 2 as 144, 3 as
    // 432 and 4 as ~MI.
    void StoreNew(ContactKey key, ContactExtra extra) {
        StoreNewContactExtra(h.Disk, "APRIL", extras, key, std::move(extra));
    }
    void Revise(ContactKey key, ContactExtra extra) {
        StoreRevisedContactExtra(h.Disk, "APRIL", extras, key, std::move(extra));
    }
    ContactExtrasLoad Read() const { return ReadContactExtras(h.Disk, "APRIL"); }
};

TEST_F(ExtrasFile, EachStoredContactAppendsItsLineAndTheFileReadsBack) {
    StoreNew({2, 1}, {"15", {}});
    StoreNew({2, 2}, {});  // no number: no line
    StoreNew({1, 1}, {"7", {}});
    // The number is kept as text so that its leading zero survives, and the frequency needs more
    // than 32 bits.
    StoreNew({4, 3}, {"0123", {}, 10368100000});
    StoreNew({3, 1}, {"", {}, 432200000});  // a frequency alone
    // New lines are appended, so they stand in the order of storing and not by band.
    EXPECT_EQ(h.ReadFile("APRIL.QSX"),
              "file=144 nr=1 rcvd=15\r\n"
              "file=50 nr=1 rcvd=7\r\n"
              "file=~MI nr=3 rcvd=0123 freq=10368100000\r\n"
              "file=432 nr=1 freq=432200000\r\n");
    const ContactExtrasLoad load = Read();
    EXPECT_EQ(load.Messages, std::vector<std::string>{});
    EXPECT_EQ(load.Extras, extras);
    EXPECT_EQ(load.Extras.RcvdNumber({4, 3}), "0123");
    EXPECT_EQ(load.Extras.RcvdNumber({2, 2}), "");
    EXPECT_EQ(load.Extras.FrequencyHz({4, 3}), 10368100000);
    // 0 means that no frequency is known.
    EXPECT_EQ(load.Extras.FrequencyHz({2, 1}), 0);
}

TEST_F(ExtrasFile, ARevisionRewritesTheFileWholeKeepingUnknownFields) {
    StoreNew({4, 1}, {"3", {{"pos", "2"}}, 1296200000});
    StoreNew({2, 1}, {"15", {}});
    StoreNew({2, 2}, {"16", {}});
    Revise({2, 1}, {"17", {}});
    Revise({2, 2}, {});  // the number taken away
    // The rewrite goes by band index, so 144 now stands before ~MI, which was stored first. The
    // contact left without a number has lost its line.
    EXPECT_EQ(h.ReadFile("APRIL.QSX"),
              "file=144 nr=1 rcvd=17\r\n"
              "file=~MI nr=1 rcvd=3 freq=1296200000 pos=2\r\n");
    EXPECT_EQ(Read().Extras, extras);
}

// A line left over for a contact number that is stored anew (its band log was
// replaced) must not give the new contact its number.
TEST_F(ExtrasFile, ANewContactWithoutNumberRemovesALeftOverLine) {
    h.WriteFile("APRIL.QSX", "file=144 nr=1 rcvd=99\r\n");
    // The new contact meets an entry under its own key. It has no line to append, so the file must
    // be rewritten to drop the old one.
    extras = Read().Extras;
    StoreNew({2, 1}, {});
    EXPECT_EQ(h.ReadFile("APRIL.QSX"), "");
    EXPECT_EQ(Read().Extras.RcvdNumber({2, 1}), "");
}

TEST_F(ExtrasFile, ALaterLineForTheSameContactWins) {
    // Lines ended by a lone LF are read too.
    h.WriteFile("APRIL.QSX",
                "file=144 nr=1 rcvd=15\nfile=432 nr=1 rcvd=2\nfile=144 nr=1 rcvd=16\n");
    const ContactExtrasLoad load = Read();
    EXPECT_EQ(load.Extras.RcvdNumber({2, 1}), "16");
    EXPECT_EQ(load.Extras.RcvdNumber({3, 1}), "2");
}

TEST_F(ExtrasFile, ADamagedLineIsSkippedWithAMessageAndTheOthersLoad) {
    const std::pair<const char*, const char*> cases[] = {
        {"file=144 nr=2 rcvd=12a", "bad received number 12a"},
        {"file=144 nr=2 rcvd=12345", "bad received number 12345"},
        {"file=145 nr=2 rcvd=1", "no band log file 145"},
        {"nr=2 rcvd=1", "no file"},
        {"file=144 rcvd=1", "no contact number"},
        {"file=144 nr=0 rcvd=1", "bad contact number 0"},
        {"file=144 nr=x2 rcvd=1", "bad contact number x2"},
        {"file=144 nr=2 rcvd", "\"rcvd\" is not name=value"},
        {"file=144 nr=2 =5", "\"=5\" is not name=value"},
        {"file=144 nr=2 nr=3", "nr given twice"},
        {"file=144 nr=2 freq=144.3", "bad frequency 144.3"},
        {"file=144 nr=2 freq=0", "bad frequency 0"},
        {"\x1A\x1A\x1A", "\"\x1A\x1A\x1A\" is not name=value"},
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        h.WriteFile("APRIL.QSX",
                    std::string("file=144 nr=1 rcvd=15\r\n\r\n") + line + "\r\nfile=432 nr=1\r\n");
        const ContactExtrasLoad load = Read();
        EXPECT_EQ(load.Messages,
                  std::vector<std::string>{std::string("APRIL.QSX line 3 skipped: ") + reason});
        EXPECT_EQ(load.Extras.RcvdNumber({2, 1}), "15");
        // In many of the cases nr=2 itself is well formed; still nothing of a damaged line may be
        // kept.
        EXPECT_EQ(load.Extras.Find({2, 2}), nullptr);
    }
}

TEST_F(ExtrasFile, WithoutNumbersNoFileAppears) {
    EXPECT_TRUE(Read().Extras.ByContact.empty());
    EXPECT_TRUE(Read().Messages.empty());
    StoreNew({2, 1}, {});
    // A save with nothing to write must not create the file.
    SaveContactExtras(h.Disk, "APRIL", extras);
    EXPECT_FALSE(h.FileExists("APRIL.QSX"));
    // Once there is a file, taking its last number away leaves it empty.
    StoreNew({2, 2}, {"5", {}});
    Revise({2, 2}, {});
    EXPECT_EQ(h.ReadFile("APRIL.QSX"), "");
}

TEST(RcvdNumberText, UpToFourDigitsOrNothing) {
    // The text is checked and not its value, so leading zeros pass but count towards the four
    // digits.
    for (const char* ok : {"", "0", "15", "0123", "9999"}) EXPECT_TRUE(IsRcvdNumberText(ok)) << ok;
    for (const char* bad : {"12345", "1a", "A", " 1", "-1"})
        EXPECT_FALSE(IsRcvdNumberText(bad)) << bad;
}

}  // namespace
}  // namespace teskalo
