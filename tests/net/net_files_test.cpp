// The outbox and the cache on disk, without a server.

#include <gtest/gtest.h>

#include "net/net_cache.h"
#include "net/net_outbox.h"
#include "support/harness.h"

namespace teskalo {
namespace {

// Makes the entry with the key A.2.number. The number also goes into the first record byte, so
// entries with different small numbers differ in value as well as in key.
NetEntry Entry(int number, int64_t storedAt = 1766512345) {
    NetValue v;
    v.Id = 0xabc;
    v.StoredAt = storedAt;
    v.Record[0] = static_cast<uint8_t>(number);
    return {FormatNetKey({"A", 2, number}), FormatNetValue(v)};
}

std::vector<std::string> Keys(const std::vector<NetEntry>& entries) {
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.Key);
    return keys;
}

// The inner scope ends the first outbox. The second one opens the same file and knows only what
// the first left there.
TEST(NetOutbox, KeepsWhatIsNotConfirmedAcrossARestart) {
    test::TempDir dir;
    Files disk(dir.Path());
    {
        NetOutbox box(disk, "APRIL.OUT");
        EXPECT_TRUE(box.Load().empty());
        box.Append(Entry(1));
        box.Append(Entry(2));
        box.Append(Entry(3));
        EXPECT_EQ(Keys(box.Front(2)), (std::vector<std::string>{"A.2.1", "A.2.2"}));
        box.Append(Entry(4));  // stored while the first two are on their way
        // Removal counts from the front, so entries appended after Front(2) was read are not
        // touched: of four, A.2.3 and A.2.4 remain.
        box.RemoveFront(2);
        EXPECT_EQ(box.Size(), 2u);
    }
    NetOutbox again(disk, "APRIL.OUT");
    EXPECT_TRUE(again.Load().empty());
    EXPECT_EQ(Keys(again.Front(10)), (std::vector<std::string>{"A.2.3", "A.2.4"}));
    EXPECT_EQ(again.Front(10)[1].Value, Entry(4).Value);
    again.RemoveFront(2);
    EXPECT_EQ(disk.ReadAll("APRIL.OUT"), "");
}

TEST(NetOutbox, ALineCutByACrashIsSkippedWithAMessage) {
    test::TempDir dir;
    Files disk(dir.Path());
    NetEntry e1 = Entry(1), e2 = Entry(2);
    std::string second = FormatEntryLine(e2.Key, e2.Value);
    // Drops the last 20 characters and the line end, as a write broken off midway would leave it.
    disk.WriteWhole("APRIL.OUT", FormatEntryLine(e1.Key, e1.Value) + "\r\n" +
                                     second.substr(0, second.size() - 20));
    NetOutbox box(disk, "APRIL.OUT");
    EXPECT_EQ(box.Load(), (std::vector<std::string>{"NET: APRIL.OUT line 2 damaged: not sent"}));
    EXPECT_EQ(Keys(box.Front(10)), (std::vector<std::string>{"A.2.1"}));
}

TEST(NetCache, LoadsTheOthersAndTheIdSkippingDamage) {
    test::TempDir dir;
    Files disk(dir.Path());
    NetEntry b = Entry(7), own = Entry(8);
    b.Key = "B.3.7";
    own.Key = "A.2.8";
    SaveNetCache(disk, "APRIL.NET", 0x1234, {{b.Key, b.Value}, {own.Key, own.Value}});
    disk.Append("APRIL.NET", "C.2.1 v=1;rec=00\r\n");

    // A is the reading position, so A.2.8 is left out of the contacts and B.3.7 is kept.
    NetCacheContents c = LoadNetCache(disk, "APRIL.NET", "A");
    ASSERT_TRUE(c.Id);
    EXPECT_EQ(*c.Id, 0x1234u);
    ASSERT_EQ(c.Contacts.size(), 1u);  // this position's own is not a contact of the others
    EXPECT_EQ(c.Contacts.at("B.3.7").Key.Band, 3);
    EXPECT_EQ(c.Values.at("B.3.7"), b.Value);
    EXPECT_EQ(c.Messages, (std::vector<std::string>{"NET: APRIL.NET line 4 damaged: skipped"}));

    // A file without the id line yields no id and one message, not a failure.
    disk.WriteWhole("APRIL.NET", "something else\r\n");
    c = LoadNetCache(disk, "APRIL.NET", "A");
    EXPECT_FALSE(c.Id);
    EXPECT_EQ(c.Messages, (std::vector<std::string>{"NET: APRIL.NET has no id line: a new id"}));
}

}  // namespace
}  // namespace teskalo
