/*
 * Checks how terminal input becomes PC key codes, in two stages. The table tests call the decoders
 * for byte sequences, key names and single characters directly, one input per call. The KeyReader
 * tests queue timed inputs in a TimedSource and read them back through a KeyReader, mostly with
 * ReadAll, which covers Esc timing, raw bytes, dropped input and resize events. Many comparisons
 * go through the text made by Show, so a failure prints codes that can be read. Nothing sleeps:
 * the fake clock moves only when the reader asks the source for input.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace teskalo {
namespace {

using namespace key;

// Extended keys get a "0 " in front, so Ext(45) gives "0 45" and Char(45) gives "45": the same
// code in the two sets cannot compare equal. An empty optional gives "none", which no key can
// produce.
std::string Show(std::optional<PcKey> k) {
    if (!k) return "none";
    return (k->Extended ? "0 " : "") + std::to_string(k->Code);
}

struct SequenceCase {
    const char* Bytes;
    PcKey Key;
};

// What the terminals send for the program's keys, as measured.
const SequenceCase kSequences[] = {
    // tmux (any TERM), GNU screen, Linux console
    {"\x1b[1~", Ext(kHome)},
    {"\x1b[4~", Ext(kEnd)},
    {"\x1b[A", Ext(kUp)},
    {"\x1b[B", Ext(kDown)},
    {"\x1b[C", Ext(kRight)},
    {"\x1b[D", Ext(kLeft)},
    {"\x1b[5~", Ext(kPgUp)},
    {"\x1b[6~", Ext(kPgDn)},
    {"\x1b[2~", Ext(kInsert)},
    {"\x1b[3~", Ext(kDelete)},
    {"\x1b[1;5H", Ext(kCtrlHome)},
    {"\x1b[1;5F", Ext(kCtrlEnd)},
    {"\x1b[1;5D", Ext(kCtrlLeft)},
    {"\x1b[1;5C", Ext(kCtrlRight)},
    {"\x1b[5;5~", Ext(kCtrlPgUp)},
    {"\x1b[6;5~", Ext(kCtrlPgDn)},
    {"\x1bOP", Ext(kF1)},
    {"\x1bOS", Ext(0x3E)},
    {"\x1b[15~", Ext(0x3F)},
    {"\x1b[17~", Ext(0x40)},
    {"\x1b[21~", Ext(kF10)},
    {"\x1b[1;2P", Ext(kShiftF1)},
    {"\x1b[1;2S", Ext(0x57)},
    {"\x1b[15;2~", Ext(0x58)},
    {"\x1b[21;2~", Ext(kShiftF10)},
    {"\x1b[1;5P", Ext(kCtrlF1)},
    {"\x1b[1;5Q", Ext(0x5F)},
    {"\x1b[1;5R", Ext(0x60)},
    {"\x1b[1;5S", Ext(kCtrlF4)},
    {"\x1b[1;3P", Ext(kAltF1)},
    {"\x1b[1;3Q", Ext(kAltF2)},
    {"\x1b[19;3~", Ext(kAltF8)},
    // keypad-transmit mode, xterm and VTE Home/End
    {"\x1bOA", Ext(kUp)},
    {"\x1bOD", Ext(kLeft)},
    {"\x1b[H", Ext(kHome)},
    {"\x1b[F", Ext(kEnd)},
    {"\x1bOH", Ext(kHome)},
    {"\x1bOF", Ext(kEnd)},
    // Konsole's modified F1-F4
    {"\x1bO2P", Ext(kShiftF1)},
    {"\x1bO2S", Ext(0x57)},
    {"\x1bO5P", Ext(kCtrlF1)},
    {"\x1bO5S", Ext(kCtrlF4)},
    {"\x1bO3P", Ext(kAltF1)},
    {"\x1bO3Q", Ext(kAltF2)},
    // Linux console function keys (kbd / console-setup keymaps)
    {"\x1b[[A", Ext(kF1)},
    {"\x1b[[E", Ext(0x3F)},
    {"\x1b[25~", Ext(kShiftF1)},
    {"\x1b[26~", Ext(0x55)},
    {"\x1b[28~", Ext(0x56)},
    {"\x1b[34~", Ext(0x5B)},
    // Ctrl-Enter through xterm's modifyOtherKeys and tmux's extended keys
    {"\x1b[27;5;13~", Char(kCtrlEnter)},
    {"\x1b[13;5u", Char(kCtrlEnter)},
    // Ctrl-Shift and Ctrl-Alt follow the PC's priority of Alt over Ctrl over Shift
    {"\x1b[1;6P", Ext(kCtrlF1)},
    {"\x1b[1;7P", Ext(kAltF1)},
    {"\x1b[1;2H", Ext(kHome)},
    // Alt as an Esc prefix, either case
    {"\x1b"
     "b",
     Ext(kAltB)},
    {"\x1b"
     "B",
     Ext(kAltB)},
    {"\x1bx", Ext(kAltX)},
    {"\x1bX", Ext(kAltX)},
    {"\x1b"
     "1",
     Ext(kAlt1)},
    {"\x1b"
     "9",
     Ext(0x80)},
    {"\x1b"
     "0",
     Ext(kAlt0)},
};

TEST(KeyDecoder, SequencesOfTheCommonTerminals) {
    for (const SequenceCase& c : kSequences) {
        // PrintToString escapes the Esc byte, which would otherwise reach the terminal raw in a
        // failure message.
        SCOPED_TRACE(testing::PrintToString(std::string(c.Bytes)));
        EXPECT_EQ(Show(DecodeSequence(c.Bytes)), Show(c.Key));
    }
}

TEST(KeyDecoder, EveryAltLetterOfTheEditorsInBothCases) {
    struct Case {
        char Letter;
        uint8_t Scan;
    };
    const Case cases[] = {{'b', kAltB}, {'e', kAltE}, {'j', kAltJ}, {'i', kAltI}, {'x', kAltX},
                          {'k', kAltK}, {'p', kAltP}, {'d', kAltD}, {'s', kAltS}, {'n', kAltN},
                          {'t', kAltT}, {'f', kAltF}, {'h', kAltH}, {'m', kAltM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Letter);
        EXPECT_EQ(DecodeSequence(std::string("\x1b") + c.Letter), Ext(c.Scan));
        // In ASCII the capital lies 32 below the small letter: 'x' is 120 and 'X' is 88. This
        // holds only while the table lists small letters.
        EXPECT_EQ(DecodeSequence(std::string("\x1b") + static_cast<char>(c.Letter - 32)),
                  Ext(c.Scan));
        // xterm's default Alt: the character with the eighth bit set
        EXPECT_EQ(DecodeChar(static_cast<char32_t>(c.Letter | 0x80)), Ext(c.Scan));
    }
}

// Covers a sequence cut off after its introducer, finals and numbers that belong to no key, and
// Esc before a character that has no Alt code. Each must give an empty result, not a nearby key.
TEST(KeyDecoder, UnknownSequencesDecodeToNothing) {
    for (const char* bytes : {"\x1b[", "\x1b[1;5Z", "\x1b[99~", "\x1b[P", "\x1b\r", "\x1b;"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        EXPECT_EQ(DecodeSequence(bytes), std::nullopt);
    }
}

// The sequences are handed to the terminal library; one that begins another
// would hide it or make the library wait.
TEST(KeyDecoder, KnownSequencesAreEscapeSequencesNoneAPrefixOfAnother) {
    const auto& all = KnownKeySequences();
    ASSERT_FALSE(all.empty());
    for (const KeySequence& a : all) {
        // Two-byte Alt forms have to stay out of this list: Esc O alone is Alt-O but also begins
        // Esc O P, which is F1. Only the wait in KeyReader can tell those apart.
        ASSERT_GE(a.Bytes.size(), 3u);
        EXPECT_EQ(a.Bytes[0], '\x1b');
        for (const KeySequence& b : all) {
            // Entries are told apart by address, not by content, so a sequence listed twice still
            // fails: each copy is a prefix of the other.
            if (&a == &b) continue;
            EXPECT_FALSE(b.Bytes.starts_with(a.Bytes))
                << testing::PrintToString(a.Bytes) << " / " << testing::PrintToString(b.Bytes);
        }
    }
}

// Function key numbers run in banks of twelve: KEY_F(13) is 12 + 1, Shift-F1; KEY_F(28) is 24 + 4,
// Ctrl-F4; KEY_F(56) is 48 + 8, Alt-F8. In the short names the last digit is the modifier, 5 for
// Ctrl and 3 for Alt, and no digit means the plain key. Numbers out of range, trailing characters
// and an empty name must give no key.
TEST(KeyDecoder, KeyNamesOfTheTerminalLibrary) {
    struct Case {
        const char* Name;
        std::optional<PcKey> Key;
    };
    const Case cases[] = {{"KEY_HOME", Ext(kHome)},
                          {"KEY_END", Ext(kEnd)},
                          {"KEY_LEFT", Ext(kLeft)},
                          {"KEY_RIGHT", Ext(kRight)},
                          {"KEY_UP", Ext(kUp)},
                          {"KEY_DOWN", Ext(kDown)},
                          {"KEY_PPAGE", Ext(kPgUp)},
                          {"KEY_NPAGE", Ext(kPgDn)},
                          {"KEY_IC", Ext(kInsert)},
                          {"KEY_DC", Ext(kDelete)},
                          {"KEY_FIND", Ext(kHome)},
                          {"KEY_SELECT", Ext(kEnd)},
                          {"KEY_F(1)", Ext(kF1)},
                          {"KEY_F(10)", Ext(kF10)},
                          {"KEY_F(13)", Ext(kShiftF1)},
                          {"KEY_F(22)", Ext(kShiftF10)},
                          {"KEY_F(25)", Ext(kCtrlF1)},
                          {"KEY_F(28)", Ext(kCtrlF4)},
                          {"KEY_F(49)", Ext(kAltF1)},
                          {"KEY_F(50)", Ext(kAltF2)},
                          {"KEY_F(56)", Ext(kAltF8)},
                          {"kHOM5", Ext(kCtrlHome)},
                          {"kEND5", Ext(kCtrlEnd)},
                          {"kLFT5", Ext(kCtrlLeft)},
                          {"kRIT5", Ext(kCtrlRight)},
                          {"kPRV5", Ext(kCtrlPgUp)},
                          {"kNXT5", Ext(kCtrlPgDn)},
                          {"kDN", Ext(kDown)},
                          {"kUP3", Ext(0x98)},
                          {"KEY_BACKSPACE", Char(kBackspace)},
                          {"KEY_ENTER", Char(kEnter)},
                          {"KEY_BTAB", Ext(0x0F)},
                          {"KEY_F(0)", std::nullopt},
                          {"KEY_F(x)", std::nullopt},
                          {"KEY_MOUSE", std::nullopt},
                          {"kHOM1x", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Show(DecodeKeyName(c.Name)), Show(c.Key));
    }
}

// The eighth-bit Alt reading goes before the PC glyph: 0xB1 is '1' (0x31) with 0x80 set and
// becomes Alt-1. 0xFC is '|' (0x7C) with 0x80 set, which has no Alt key here, so it falls through
// to its glyph, 129. A character with neither gives no key.
TEST(KeyDecoder, SingleCharacters) {
    struct Case {
        char32_t Ch;
        std::optional<PcKey> Key;
    };
    const Case cases[] = {
        {13, Char(kEnter)},
        {10, Char(kCtrlEnter)},
        {9, Char(kTab)},
        {127, Char(kBackspace)},
        {8, Char(kBackspace)},
        {27, Char(kEsc)},
        {3, Char(3)},
        {'a', Char('a')},
        {'Z', Char('Z')},
        {'/', Char('/')},
        {' ', Char(' ')},
        // a bare 0 would announce an extended key: Ctrl-@ is extended 03h on the PC
        {0, Ext(0x03)},
        // xterm's eight-bit Alt
        {0xB1, Ext(kAlt1)},
        {0xB0, Ext(kAlt0)},
        {0xF8, Ext(kAltX)},
        // characters with a PC glyph that are no Alt key
        {0xFC, Char(129)},
        {0xA3, Char(156)},
        {0x2550, Char(205)},
        {0x263A, Char(1)},
        {0x4E2D, std::nullopt}};
    for (const Case& c : cases) {
        // The cast makes the trace show the code point as a number.
        SCOPED_TRACE(static_cast<uint32_t>(c.Ch));
        EXPECT_EQ(Show(DecodeChar(c.Ch)), Show(c.Key));
    }
}

// A source that delivers inputs at set times on a fake millisecond clock.
class TimedSource : public TermInputSource {
  public:
    // Inputs must be queued in order of time. Next looks only at the front, so an earlier input
    // added after a later one would wait behind it.
    TimedSource& At(int ms, TermInput input) {
        inputs_.push_back({ms, std::move(input)});
        return *this;
    }
    TimedSource& Chars(int ms, const std::string& text) {
        // Each byte becomes an input of its own at the same moment, as when the terminal library
        // passes a sequence on undecoded. The cast keeps bytes from 0x80 up from turning negative
        // where char is signed.
        for (char c : text) At(ms, {TermInput::Kind::Char, static_cast<unsigned char>(c), {}});
        return *this;
    }
    // A negative timeout waits without limit. An input due exactly at the end of the wait still
    // counts as in time. With nothing due, the whole timeout passes and an empty input is
    // returned: from 0, a wait of 100 for an input at 500 leaves the clock at 100. A negative
    // timeout on an empty queue returns at once with the clock unmoved.
    TermInput Next(int timeoutMs) override {
        if (!inputs_.empty() && (timeoutMs < 0 || inputs_.front().Ms <= now_ + timeoutMs)) {
            // An input that was due before the present moment is handed over late; the clock does
            // not run back to it.
            now_ = std::max(now_, inputs_.front().Ms);
            TermInput input = std::move(inputs_.front().Input);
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
        // A point on the fake clock, not a delay after the previous input.
        int Ms;
        TermInput Input;
    };
    std::deque<Timed> inputs_;
    int now_ = 0;
};

// An input the terminal library has already recognised by name, in contrast to the raw bytes from
// Chars.
TermInput Name(const char* name) {
    return {TermInput::Kind::KeyName, 0, name};
}
TermInput Seq(const char* bytes) {
    return {TermInput::Kind::Sequence, 0, bytes};
}

// Collects the keys until a read gives nothing and the source is empty. The second condition alone
// would stop too soon: after Esc Esc the reader has taken both bytes from the source but still
// owes the second key. A read that gives nothing while inputs remain is skipped, and the limit of
// 20 reads ends the loop if a reader never runs dry.
std::vector<std::string> ReadAll(TimedSource& source) {
    KeyReader reader(source);
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        KeyEvent e = reader.Read(1000);
        if (e.Type == KeyEvent::Kind::None && source.Empty()) break;
        if (e.Type == KeyEvent::Kind::None) continue;
        // A resize carries no key code, so a word marks its place among the keys.
        keys.push_back(e.Type == KeyEvent::Kind::Resize ? "resize" : Show(e.Key));
    }
    return keys;
}

using Keys = std::vector<std::string>;

// The letter arrives just inside and well outside the wait. Inside, the pair is one key, Alt-X ("0
// 45"); outside, Esc (27) has already gone out and 'x' (120) follows as its own key.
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
        source.Chars(0, "\x1b").Chars(c.LetterAtMs, "x");
        EXPECT_EQ(ReadAll(source), c.Expected);
    }
}

TEST(KeyReader, LoneEscIsDeliveredAfterTheShortWait) {
    TimedSource source;
    source.Chars(0, "\x1b");
    KeyReader reader(source);
    // Even a read without limit must give the source a limited wait once Esc is held. Passing -1
    // on would leave the fake clock at 0, and the check on Now would fail.
    KeyEvent e = reader.Read(-1);
    EXPECT_EQ(e.Key, Char(kEsc));
    EXPECT_EQ(source.Now(), kAltPrefixWaitMs);
}

// All bytes of a case arrive at the same moment, so only their content decides where a key ends.
// The unknown sequence is swallowed up to its final Z and the q after it survives as 113; Esc with
// a semicolon is dropped as a pair and leaves the a, 97. A second Esc does not join the first as
// an Alt key, so both come out as 27.
TEST(KeyReader, RawSequencesTheLibraryDidNotDecode) {
    struct Case {
        const char* Name;
        std::string Bytes;
        Keys Expected;
    };
    const Case cases[] = {{"ctrl home", "\x1b[1;5H", {"0 119"}},
                          {"console F1", "\x1b[[A", {"0 59"}},
                          {"konsole shift F1", "\x1bO2P", {"0 84"}},
                          {"tmux ctrl enter", "\x1b[13;5u", {"10"}},
                          {"unknown sequence dropped whole", "\x1b[1;9Zq", {"113"}},
                          {"two escapes", "\x1b\x1b", {"27", "27"}},
                          {"alt-shift-o", "\x1bO", {"0 24"}},
                          {"unknown alt key dropped", "\x1b;a", {"97"}},
                          {"backspace and ctrl-h", "\x7f\x08", {"8", "8"}},
                          {"text stays lower case", "ab", {"97", "98"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimedSource source;
        source.Chars(0, c.Bytes);
        EXPECT_EQ(ReadAll(source), c.Expected);
    }
}

// The mouse name leaves no entry in the result. Esc joins the F1 sequence that follows 1 ms later
// into Alt-F1 ("0 104"), but cannot join a resize: there both are delivered, Esc first.
TEST(KeyReader, DecodedKeysNamesResizeAndAltFunctionKeys) {
    TimedSource source;
    source.At(0, Seq("\x1b[1;5H"))
        .At(1, Name("kNXT5"))
        .At(2, Name("KEY_F(13)"))
        .At(3, Name("KEY_RESIZE"))
        .At(4, Name("KEY_MOUSE"))
        .Chars(5, "\x1b")
        .At(6, Seq("\x1bOP"))  // Esc + F1: Alt-F1 in some terminals
        .Chars(7, "\x1b")
        .At(8, Name("KEY_RESIZE"));
    EXPECT_EQ(ReadAll(source), (Keys{"0 119", "0 118", "0 84", "resize", "0 104", "27", "resize"}));
}

TEST(KeyReader, ReadWaitsNoLongerThanItsTimeout) {
    TimedSource source;
    source.Chars(500, "a");
    KeyReader reader(source);
    EXPECT_EQ(reader.Read(100).Type, KeyEvent::Kind::None);
    EXPECT_EQ(source.Now(), 100);
    // A timeout of 0 only polls. The letter is still 400 ms away, and the next read, which may
    // wait until 1100, gets it at 500.
    EXPECT_EQ(reader.Read(0).Type, KeyEvent::Kind::None);
    EXPECT_EQ(reader.Read(1000).Key, Char('a'));
}

}  // namespace
}  // namespace teskalo
