/*
 * Pins down the byte layout of a serialized contact: known fields are written, chosen offsets are
 * inspected, and the bytes are read back and written once more.
 */
#include "model/qso_record.h"

#include <gtest/gtest.h>

namespace teskalo {
namespace {

TEST(QsoRecord, SerializesFieldsAtTheirOffsetsAndKeepsLeftovers) {
    QsoRecord r;
    r.Number = "   7";
    r.Date = "221226";
    r.Time = "0807";
    r.Call = "QA1ABCDEFG";
    r.Call = "QA1AB";  // the longer value's tail stays behind the length byte
    r.RstSent = "59 ";
    r.RstRcvd = "57";
    r.Band = "144M";
    r.Mode = "SSB";
    r.Loc = "JO59JW";
    r.Points = -2;
    r.Bonus = 500;
    RecordBytes b = SerializeQso(r);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 5), "   7");
    EXPECT_EQ(b[5], 6);
    EXPECT_EQ(b[12], 4);
    // The call's length byte is at 17 and its full ten characters fill 18 to 27, whatever the
    // length says.
    EXPECT_EQ(b[17], 5);
    EXPECT_EQ(std::string(b.begin() + 18, b.begin() + 28), "QA1ABCDEFG");
    EXPECT_EQ(b[28], 3);
    EXPECT_EQ(b[32], 2);
    EXPECT_EQ(std::string(b.begin() + 37, b.begin() + 41), "144M");
    EXPECT_EQ(b[41], 3);
    EXPECT_EQ(std::string(b.begin() + 46, b.begin() + 52), "JO59JW");
    // Points and Bonus take two bytes each, low byte first: -2 is 0xFFFE and 500 is 0x01F4.
    EXPECT_EQ(b[52], 0xFE);
    EXPECT_EQ(b[53], 0xFF);
    EXPECT_EQ(b[54], 0xF4);
    EXPECT_EQ(b[55], 0x01);

    QsoRecord back = DeserializeQso(b.data());
    EXPECT_EQ(back.Call.Str(), "QA1AB");
    // Equal only if reading keeps the leftover CDEFG too.
    EXPECT_EQ(SerializeQso(back), b);
    EXPECT_EQ(SerializeQso(QsoRecord{}), RecordBytes{});
}

}  // namespace
}  // namespace teskalo
