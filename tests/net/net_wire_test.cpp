/*
 * Checks the text in which net keys, stored values and talk lines travel, mainly by formatting,
 * parsing back and comparing. One sample value feeds both the layout test and the malformed cases,
 * where a good text is usually damaged in one spot and the parser must name the reason. The value
 * and talk parsers return an empty string on success, while the key parser returns an optional
 * that is empty on refusal. The last test covers the separate escaping of text for display.
 */
#include "net/net_wire.h"

#include <gtest/gtest.h>

namespace teskalo {
namespace {

NetValue SampleValue() {
    NetValue v;
    v.Id = 0x00c0ffee12345678;
    v.StoredAt = 1766512345;
    // The bytes wrap modulo 256, so record byte 1 is 42 and byte 7 is 264 - 256 = 8. Neighbouring
    // bytes differ, so a shifted or swapped byte shows in a comparison.
    for (size_t i = 0; i < kQsoRecordSize; ++i) v.Record[i] = static_cast<uint8_t>(i * 37 + 5);
    v.Extras = {"015", 144300000};
    return v;
}

TEST(NetWire, KeyShapes) {
    struct Case {
        const char* Key;
        bool Valid;
    } cases[] = {
        {"A.2.15", true},    {"mw-1_X.10.9999", true},
        {"A.1.1", true},     {"A.2", false},
        {"A.2.15.3", false}, {".2.1", false},
        {"A.0.1", false},    {"A.11.1", false},
        {"A.2.0", false},    {"A.2.10000", false},
        {"A.2.015", false},  // one key per contact: no leading zero
        {"A.02.15", false},  {"A.+2.1", false},
        {"A.2.-1", false},   {"A/B.2.1", false},
        {"A=B.2.1", false},  {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.2.1", false},  // 33 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        auto k = ParseNetKey(c.Key);
        ASSERT_EQ(k.has_value(), c.Valid);
        if (c.Valid) {
            // Formatting must give back the same text, so a valid key has just one spelling.
            EXPECT_EQ(FormatNetKey(*k), c.Key);
        }
    }
    auto k = ParseNetKey("MW.5.12");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Position, "MW");
    EXPECT_EQ(k->Band, 5);
    EXPECT_EQ(k->Number, 12);
}

TEST(NetWire, ValueLayoutAndRoundTrip) {
    NetValue v = SampleValue();
    std::string text = FormatNetValue(v);
    std::string rec;
    for (uint8_t b : v.Record) {
        static const char* hex = "0123456789abcdef";
        // High digit first: record byte 1, 42 or 0x2a, becomes "2a".
        rec += hex[b >> 4];
        rec += hex[b & 15];
    }
    EXPECT_EQ(text, "v=1;id=00c0ffee12345678;t=1766512345;rec=" + rec + ";rcvd=015;freq=144300000");

    v.Extras.Rcvd = "A;B=C%D E";  // separators and a blank travel escaped
    text = FormatNetValue(v);
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_NE(text.find(";rcvd=A%3bB%3dC%25D%20E;"), std::string::npos);
    NetValue back;
    ASSERT_EQ(ParseNetValue(text, back), "");
    EXPECT_EQ(back.Id, v.Id);
    EXPECT_EQ(back.StoredAt, v.StoredAt);
    EXPECT_EQ(back.Record, v.Record);
    EXPECT_EQ(back.Extras.Rcvd, v.Extras.Rcvd);
    EXPECT_EQ(back.Extras.FreqHz, v.Extras.FreqHz);
}

TEST(NetWire, MalformedValuesAreRefusedWithTheReason) {
    const std::string good = FormatNetValue(SampleValue());
    // Swaps the first match only, so a case differs from the good text just where it says. A
    // `from` that is absent fails the check and then makes replace throw.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    const std::string recHex = good.substr(good.find(";rec=") + 5, 2 * kQsoRecordSize);
    struct Case {
        std::string Name, Text, Reason;
    } cases[] = {
        {"empty", "", "a field without NAME="},
        {"garbage", "hello world", "a field without NAME="},
        {"later version", with("v=1", "v=2"), "version 2"},
        {"no rec", with(";rec=", ";rek="), "no rec field"},
        {"rec one byte short", with(recHex, recHex.substr(2)), "bad rec field"},
        {"rec not hex", with(recHex, "zz" + recHex.substr(2)), "bad rec field"},
        {"short id", with("id=00c0ffee12345678", "id=c0ffee"), "bad id field"},
        {"negative time", with("t=1766512345", "t=-1"), "bad t field"},
        {"time with leading zero", with("t=1766512345", "t=01766512345"), "bad t field"},
        {"freq not a number", with("freq=144300000", "freq=144.3"), "bad freq field"},
        {"bad escape", with("rcvd=015", "rcvd=%zz"), "bad rcvd field"},
        {"cut escape", with("rcvd=015", "rcvd=01%3"), "bad rcvd field"},
        {"control byte", with("rcvd=015", "rcvd=%1b[2J"), "bad rcvd field"},
        {"rcvd too long", with("rcvd=015", "rcvd=01234567890123456"), "bad rcvd field"},
        {"field twice", good + ";t=1", "field t twice"},
        {"empty field", good + ";", "a field without NAME="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NetValue out;
        // A marker to show that a refused text leaves the caller's value alone, even when the
        // trouble comes last, as with the repeated t after a complete value.
        out.StoredAt = 7;
        EXPECT_EQ(ParseNetValue(c.Text, out), c.Reason);
        EXPECT_EQ(out.StoredAt, 7);  // untouched
    }
    NetValue out;
    // An unknown name passes under v=1 while version 2 is refused, so a field can be added without
    // shutting out this parser.
    EXPECT_EQ(ParseNetValue(good + ";qth=JO70FD", out), "") << "a later field is ignored";
}

TEST(NetWire, TalkLines) {
    NetTalk t{"MW", 42, std::string("QA9AAA 10368.1;\x81 ok\x07")};
    std::string text = FormatNetTalk(t);
    EXPECT_EQ(text.find(' '), std::string::npos);
    NetTalk back;
    ASSERT_EQ(ParseNetTalk(text, back), "");
    EXPECT_EQ(back.From, "MW");
    EXPECT_EQ(back.Id, 42u);
    EXPECT_EQ(back.Text, "QA9AAA 10368.1;\x81 ok?");  // CP437 kept, the bell not

    // Talk text over the limit is cut to kTalkTextMax, not refused as an overlong rcvd is.
    t.Text = std::string(100, 'x');
    ASSERT_EQ(ParseNetTalk(FormatNetTalk(t), back), "");
    EXPECT_EQ(back.Text.size(), kTalkTextMax);

    // The id is 42 in hex, sixteen digits wide; only the dot in the sender is wrong here.
    EXPECT_EQ(ParseNetTalk("v=1;from=A.B;id=000000000000002a;text=hi", back), "bad from field");
    EXPECT_EQ(ParseNetTalk("v=1;from=A;id=000000000000002a", back), "no text field");
}

TEST(NetWire, EscapeForDisplay) {
    EXPECT_EQ(EscapeForDisplay("A.2.1", 20), "A.2.1");
    EXPECT_EQ(EscapeForDisplay("\x1b[2J\\\xff", 20), "\\x1b[2J\\x5c\\xff");
    // The limit counts the dots: five letters and "..." make the 8.
    EXPECT_EQ(EscapeForDisplay("ABCDEFGHIJ", 8), "ABCDE...");
}

}  // namespace
}  // namespace teskalo
