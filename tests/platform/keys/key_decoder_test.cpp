/*
 * Checks how terminal input becomes PC keys, which are either a character code or, with the
 * extended flag, a scan code. Four decoders are covered: for whole escape sequences, key names of
 * the terminal library, single Unicode characters and 8-bit Meta characters. Each test runs a
 * table of inputs through one or more of them, and input that has no PC key must give an empty
 * result.
 */
#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace teskalo {
namespace {

using namespace key;

// Turns a result into text so that a failed comparison prints readable codes and an empty result
// compares like any other. The prefix keeps the two kinds of key apart: extended 3 gives "0 3",
// character 3 gives "3".
std::string Show(std::optional<PcKey> k) {
    if (!k) return "none";
    return (k->Extended ? "0 " : "") + std::to_string(k->Code);
}

// In the xterm forms the number after the semicolon is one more than a bit mask of Shift 1, Alt 2
// and Ctrl 4. So 6 is Ctrl with Shift and gives the Ctrl key, 7 is Ctrl with Alt and gives the Alt
// key, and 2 on Home comes out as plain Home.
struct SequenceCase {
    // A hex escape takes in every hex digit that follows it, which is why Esc before b, B or a
    // digit is written as two joined literals.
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
    // the keypad in application mode, whatever the terminal description says
    {"\x1bOk", Char('+')},
    {"\x1bOm", Char('-')},
    {"\x1bOj", Char('*')},
    {"\x1bOo", Char('/')},
    {"\x1bOM", Char(kEnter)},
    {"\x1bOn", Char('.')},
    {"\x1bOp", Char('0')},
    {"\x1bOy", Char('9')},
    {"\x1bOX", Char('=')},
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
        // PrintToString escapes the control bytes; printed raw, the Esc would act on the terminal
        // that shows the failure.
        SCOPED_TRACE(testing::PrintToString(std::string(c.Bytes)));
        EXPECT_EQ(Show(DecodeSequence(c.Bytes)), Show(c.Key));
    }
}

TEST(KeyDecoder, EveryAltLetterOfTheEditorsInBothCases) {
    struct Case {
        // Must be lower case ASCII, as the other forms are derived from it by arithmetic: b is
        // 0x62, minus 32 gives B (0x42), and with bit 7 set it is 0xE2.
        char Letter;
        uint8_t Scan;
    };
    const Case cases[] = {{'b', kAltB}, {'e', kAltE}, {'j', kAltJ}, {'i', kAltI}, {'x', kAltX},
                          {'k', kAltK}, {'p', kAltP}, {'d', kAltD}, {'s', kAltS}, {'n', kAltN},
                          {'t', kAltT}, {'f', kAltF}, {'h', kAltH}, {'m', kAltM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Letter);
        EXPECT_EQ(DecodeSequence(std::string("\x1b") + c.Letter), Ext(c.Scan));
        EXPECT_EQ(DecodeSequence(std::string("\x1b") + static_cast<char>(c.Letter - 32)),
                  Ext(c.Scan));
        // xterm's 8-bit Meta (only when the operator asks for it): bit 7 set
        EXPECT_EQ(DecodeMeta(static_cast<char32_t>(c.Letter | 0x80)), Ext(c.Scan));
        // The same value read as a character must not be an Alt key: 0xE2 is then â and 0xF8 is ø.
        // An empty result passes too, since an empty optional never equals a key.
        EXPECT_NE(DecodeChar(static_cast<char32_t>(c.Letter | 0x80)), Ext(c.Scan));
    }
}

TEST(KeyDecoder, UnknownSequencesDecodeToNothing) {
    // Cut-off, unknown and near-miss input: Esc [ P is not F1, though Esc O P is, and Esc before
    // Enter or a semicolon is no Alt key.
    for (const char* bytes : {"\x1b[", "\x1b[1;5Z", "\x1b[99~", "\x1b[P", "\x1b\r", "\x1b;"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        EXPECT_EQ(DecodeSequence(bytes), std::nullopt);
    }
}

TEST(KeyDecoder, KeyNamesOfTheTerminalLibrary) {
    struct Case {
        const char* Name;
        std::optional<PcKey> Key;
    };
    // KEY_F numbers run in blocks of twelve: 13 is Shift-F1, 25 is Ctrl-F1 and 49 is Alt-F1, so 28
    // minus 24 gives Ctrl-F4. In the k names a final digit is the modifier number used in the
    // sequences, 5 for Ctrl and 3 for Alt. Names must match to their end: kHOM1x gives nothing.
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

TEST(KeyDecoder, SingleCharacters) {
    struct Case {
        // A Unicode code point, while the expected character keys are CP437 codes: ü (0xFC)
        // becomes 129, and 0x4E2D, which has no code there, gives nothing.
        char32_t Ch;
        std::optional<PcKey> Key;
    };
    // CR is Enter and LF is Ctrl-Enter, so a terminal line that maps CR to LF on input would mix
    // the two up. 127 and 8 both give Backspace, which leaves no separate Ctrl-H.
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
        // the second stop key
        {kStopKeyByte, Char(kEsc)},
        // letters of European keyboards are characters, never Alt keys (in
        // xterm's 8-bit Meta ° is Alt-0, ø Alt-X, ë Alt-K, ó Alt-S)
        {U'°', Char(248)},
        {U'²', Char(253)},
        {U'ø', std::nullopt},
        {U'ë', Char(137)},
        {U'é', Char(130)},
        {U'è', Char(138)},
        {U'â', Char(131)},
        {U'ó', Char(162)},
        {U'±', Char(241)},
        // the no-break space would be CP437 255, the keyer's end mark
        {0xA0, std::nullopt},
        // characters with a PC glyph
        {0xFC, Char(129)},
        {0xA3, Char(156)},
        {0x2550, Char(205)},
        {0x263A, Char(1)},
        {0x4E2D, std::nullopt}};
    for (const Case& c : cases) {
        // The cast puts the code point into the trace as a number, such as 248 for ø.
        SCOPED_TRACE(static_cast<uint32_t>(c.Ch));
        EXPECT_EQ(Show(DecodeChar(c.Ch)), Show(c.Key));
    }
}

}  // namespace
}  // namespace teskalo
