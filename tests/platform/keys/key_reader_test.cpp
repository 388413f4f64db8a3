#include "platform/keys/key_reader.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"

namespace teskalo {
namespace {

using namespace key;
using Keys = std::vector<std::string>;

std::string Show(PcKey k) {
    return (k.Extended ? "0 " : "") + std::to_string(k.Code);
}

// A source that delivers bytes at set times on a fake millisecond clock.
class TimedSource : public TermInputSource {
  public:
    TimedSource& Bytes(int ms, const std::string& bytes) {
        for (char c : bytes)
            inputs_.push_back({ms, {TermInput::Kind::Byte, static_cast<uint8_t>(c)}});
        return *this;
    }
    TimedSource& Resize(int ms) {
        inputs_.push_back({ms, {TermInput::Kind::Resize, 0}});
        return *this;
    }
    TermInput Next(int timeoutMs) override {
        if (!inputs_.empty() && (timeoutMs < 0 || inputs_.front().Ms <= now_ + timeoutMs)) {
            now_ = std::max(now_, inputs_.front().Ms);
            TermInput input = inputs_.front().Input;
            inputs_.pop_front();
            return input;
        }
        now_ += std::max(timeoutMs, 0);
        return {};
    }
    int Now() const { return now_; }
    bool Empty() const { return inputs_.empty(); }

  private:
    struct Timed {
        int Ms;
        TermInput Input;
    };
    std::deque<Timed> inputs_;
    int now_ = 0;
};

TermCharset Latin1(bool meta8 = false) {
    TermCharset charset;
    charset.Utf8 = false;
    charset.Meta8 = meta8;
    for (int b = 0; b < 256; ++b) charset.Bytes[b] = static_cast<char32_t>(b);
    return charset;
}

TermCharset Utf8(bool meta8 = false) {
    TermCharset charset;
    charset.Meta8 = meta8;
    return charset;
}

Keys ReadAll(TimedSource& source, const TermCharset& charset = {}) {
    KeyReader reader(source, charset);
    Keys keys;
    for (int i = 0; i < 40; ++i) {
        KeyEvent e = reader.Read(1000);
        if (e.Type == KeyEvent::Kind::None && source.Empty()) break;
        if (e.Type == KeyEvent::Kind::None) continue;
        keys.push_back(e.Type == KeyEvent::Kind::Resize ? "resize" : Show(e.Key));
    }
    return keys;
}

Keys ReadBytes(const std::string& bytes, const TermCharset& charset = {}) {
    TimedSource source;
    source.Bytes(0, bytes);
    return ReadAll(source, charset);
}

TEST(KeyReader, EscFollowedSoonIsAltLaterIsEscThenTheKey) {
    struct Case {
        int LetterAtMs;
        Keys Expected;
    };
    const Case cases[] = {{0, {"0 45"}},
                          {kAltPrefixWaitMs - 5, {"0 45"}},
                          {kAltPrefixWaitMs + 20, {"27", "120"}},
                          {300, {"27", "120"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.LetterAtMs);
        TimedSource source;
        source.Bytes(0, "\x1b").Bytes(c.LetterAtMs, "x");
        EXPECT_EQ(ReadAll(source), c.Expected);
    }
}

TEST(KeyReader, LoneEscIsDeliveredAfterTheShortWait) {
    TimedSource source;
    source.Bytes(0, "\x1b");
    KeyReader reader(source);
    KeyEvent e = reader.Read(-1);
    EXPECT_EQ(e.Key, Char(kEsc));
    EXPECT_EQ(source.Now(), kAltPrefixWaitMs);
}

// Each sequence of the tables is read whole, in 7-bit and in 8-bit C1 form,
// and the key after it arrives on its own.
TEST(KeyReader, EveryKnownSequenceIsReadWhole) {
    for (const KeySequence& s : KnownKeySequences()) {
        SCOPED_TRACE(testing::PrintToString(s.Bytes));
        const Keys expected{Show(s.Key), "122"};
        EXPECT_EQ(ReadBytes(s.Bytes + "z"), expected);
        const std::string eightBit =
            std::string(s.Bytes[1] == '[' ? "\x9b" : "\x8f").append(s.Bytes, 2);
        EXPECT_EQ(ReadBytes(eightBit + "z", Latin1()), expected);
    }
}

// The letters of the issue, typed in a UTF-8 and in a Latin-1 terminal: each
// is one character (a CP437 code no editor takes, or nothing), never an Alt
// key, unless the operator asked for 8-bit Meta.
TEST(KeyReader, EuropeanLettersAreCharactersNotAltKeys) {
    struct Case {
        const char* Utf8;
        uint8_t Latin1;
        std::string Plain;  // "" for nothing
        std::string Meta;
    };
    const Case cases[] = {{"°", 0xB0, "248", "0 129"}, {"²", 0xB2, "253", "0 121"},
                          {"ø", 0xF8, "", "0 45"},     {"ë", 0xEB, "137", "0 37"},
                          {"é", 0xE9, "130", "0 23"},  {"è", 0xE8, "138", "0 35"},
                          {"â", 0xE2, "131", "0 48"},  {"ó", 0xF3, "162", "0 31"}};
    auto keys = [](const std::string& k) { return k.empty() ? Keys{"65"} : Keys{k, "65"}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Utf8);
        const std::string latin1(1, static_cast<char>(c.Latin1));
        EXPECT_EQ(ReadBytes(std::string(c.Utf8) + "A", Utf8()), keys(c.Plain));
        EXPECT_EQ(ReadBytes(latin1 + "A", Latin1()), keys(c.Plain));
        EXPECT_EQ(ReadBytes(std::string(c.Utf8) + "A", Utf8(true)), keys(c.Meta));
        EXPECT_EQ(ReadBytes(latin1 + "A", Latin1(true)), keys(c.Meta));
    }
}

// What a terminal answers to a query, or sends unasked, between the typed
// letters Q and A: none of its bytes may arrive as a key.
TEST(KeyReader, TerminalRepliesAreConsumedWhole) {
    struct Case {
        const char* Name;
        std::string Bytes;
        TermCharset Charset;
    };
    const Case cases[] = {
        {"device attributes", "\x1b[?62;16;1c", Utf8()},
        {"secondary device attributes", "\x1b[>41;351;0c", Utf8()},
        {"8-bit CSI in an 8-bit terminal", "\x9b?62;16;1c", Latin1()},
        {"raw 8-bit CSI in a UTF-8 locale", "\x9b?62;16;1c", Utf8()},
        {"C1 CSI as UTF-8", "\xc2\x9b?62;16;1c", Utf8()},
        {"OSC colour reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07", Utf8()},
        {"OSC ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\", Utf8()},
        {"OSC with UTF-8 text and C1 ST", "\x1b]2;Ü title\xc2\x9c", Utf8()},
        {"8-bit OSC ended by 8-bit ST",
         "\x9d"
         "2;title\x9c",
         Latin1()},
        {"DCS status reply", "\x1bP1$r0;1m\x1b\\", Utf8()},
        {"8-bit DCS",
         "\x90"
         "1+r544e=787465726d\x9c",
         Latin1()},
        {"APC", "\x1b_Gi=1;OK\x1b\\", Utf8()},
        {"unknown CSI with intermediates", "\x1b[1 q", Utf8()},
        {"unknown SS3", "\x1bO2Z", Utf8()},
        {"X10 mouse report", "\x1b[M !!", Utf8()},
        {"other C1 controls", "\x84\x85\x8e", Latin1()},
        {"broken UTF-8", "\xc0\x80\xa9\xe2\x95", Utf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadBytes("Q" + c.Bytes + "A", c.Charset), (Keys{"81", "65"}));
    }
}

// xterm's default Alt sets bit 8: in UTF-8, Alt-3 (0xB3) and Alt-X (0xF8)
// are no characters and no keys; the first one is reported, once, so the
// operator can be told. Characters, and 8-bit Meta asked for, are not.
TEST(KeyReader, EightBitAltIsReportedOnce) {
    struct Case {
        const char* Name;
        std::string Bytes;
        bool Meta8;
        bool Reported;
    };
    const Case cases[] = {
        {"Alt-3", "\xb3", false, true},         {"Alt-X", "\xf8", false, true},
        {"a letter", "\xc3\xbc", false, false}, {"asked for", "\xb3", true, false},
        {"plain ASCII", "X", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimedSource source;
        source.Bytes(0, c.Bytes + "A" + c.Bytes);
        KeyReader reader(source, Utf8(c.Meta8));
        while (!source.Empty()) reader.Read(1000);
        EXPECT_EQ(reader.TakeEightBitAltSeen(), c.Reported);
        EXPECT_FALSE(reader.TakeEightBitAltSeen());
    }
}

// Bytes that are no UTF-8 character: overlong forms (one of them would be Esc
// and stop the sending), surrogates, values past Unicode, a character cut
// short. None of them is a key, and the key typed after them still counts.
TEST(KeyReader, MalformedUtf8IsRefused) {
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    const Case cases[] = {
        {"overlong A", "\xc1\x81"},
        {"overlong Esc", "\xc0\x9b"},
        {"three-byte overlong", "\xe0\x81\x81"},
        {"four-byte overlong", "\xf0\x80\x80\xaf"},
        {"high surrogate", "\xed\xa0\x80"},
        {"low surrogate", "\xed\xbf\xbf"},
        {"past U+10FFFF", "\xf4\x90\x80\x80"},
        {"two-byte lead alone", "\xc3"},
        {"three-byte cut after two", "\xe2\x95"},
        {"four-byte cut after three", "\xf0\x9f\x98"},
        {"cut short by Enter", "\xe2\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool enter = c.Bytes.back() == '\r';
        const Keys expected = enter ? Keys{"81", "13", "65"} : Keys{"81", "65"};
        EXPECT_EQ(ReadBytes("Q" + c.Bytes + "A"), expected);
        // Cut off by time: the rest never came, and the next key is a key.
        TimedSource late;
        late.Bytes(0, "Q" + c.Bytes).Bytes(kSequenceByteWaitMs * 4, "A");
        EXPECT_EQ(ReadAll(late), expected);
    }
}

// A reply whose bytes trickle in (a slow link) is still one sequence; a string
// whose end is lost ends where the bytes stop, so the keys typed later count.
TEST(KeyReader, SequenceTimingAcrossReads) {
    TimedSource slow;
    slow.Bytes(0, "\x1b[?6").Bytes(30, "2;16;1").Bytes(60, "cA");
    EXPECT_EQ(ReadAll(slow), (Keys{"65"}));

    TimedSource lost;
    lost.Bytes(0, "\x1b]0;title without end").Bytes(400, "QA").Bytes(500, "\x1b");
    EXPECT_EQ(ReadAll(lost), (Keys{"81", "65", "27"}));
}

TEST(KeyReader, EscCombinations) {
    struct Case {
        const char* Name;
        std::string Bytes;
        Keys Expected;
    };
    const Case cases[] = {
        {"stop key", "\x07", {"27"}},
        {"Esc held back by a multiplexer, then the stop key", "\x1b\x07", {"27", "27"}},
        {"Esc then Enter", "\x1b\r", {"27", "13"}},
        {"two escapes", "\x1b\x1b", {"27", "27"}},
        {"Alt-F1 as Esc + F1", "\x1b\x1bOP", {"0 104"}},
        {"Esc before another key", "\x1b\x1b[A", {"27", "0 72"}},
        {"Alt-P alone", "\x1bP", {"0 25"}},
        {"Alt-P then a letter", "\x1bPq", {"0 25", "113"}},
        {"Alt-shift-O", "\x1bO", {"0 24"}},
        {"Alt-O then Esc", "\x1bO\x1b", {"0 24", "27"}},
        {"unknown Alt key", "\x1b;a", {"97"}},
        {"Alt with a UTF-8 letter",
         "\x1b\xc3\xa9"
         "a",
         {"97"}},
        {"console F1", "\x1b[[A", {"0 59"}},
        {"sequence broken off by Esc", "\x1b[1;\x1b", {"27"}},
        {"Esc inside a string that is no ST", "\x1b]0;x\x1bx", {"0 45"}},
        {"backspace and ctrl-h", "\x7f\x08", {"8", "8"}},
        {"text stays lower case", "ab", {"97", "98"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadBytes(c.Bytes), c.Expected);
    }
}

TEST(KeyReader, ResizeBreaksNothing) {
    TimedSource source;
    source.Bytes(0, "\x1b").Resize(1).Bytes(2, "\x1b[1;5").Resize(3).Bytes(4, "Hz");
    EXPECT_EQ(ReadAll(source), (Keys{"27", "resize", "resize", "72", "122"}));
}

TEST(KeyReader, SequencesOfTheTerminalDescription) {
    TimedSource source;
    source.Bytes(0, "\x1b[7$\x1b[1~\x1b[2$");
    KeyReader reader(source);
    reader.AddSequence("\x1b[7$", Ext(kHome));  // rxvt's Shift-Home
    reader.AddSequence("\x1b[1~", Ext(kEnd));   // the tables know this one
    EXPECT_EQ(reader.Read(0).Key, Ext(kHome));
    EXPECT_EQ(reader.Read(0).Key, Ext(kHome));
    EXPECT_EQ(reader.Read(0).Type, KeyEvent::Kind::None);
}

TEST(KeyReader, ReadWaitsNoLongerThanItsTimeout) {
    TimedSource source;
    source.Bytes(500, "a");
    KeyReader reader(source);
    EXPECT_EQ(reader.Read(100).Type, KeyEvent::Kind::None);
    EXPECT_EQ(source.Now(), 100);
    EXPECT_EQ(reader.Read(0).Type, KeyEvent::Kind::None);
    EXPECT_EQ(reader.Read(1000).Key, Char('a'));
}

}  // namespace
}  // namespace teskalo
