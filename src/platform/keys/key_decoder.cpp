#include "platform/keys/key_decoder.h"

#include <array>
#include <charconv>
#include <unordered_map>

#include "platform/text/cp437.h"

namespace teskalo {
namespace {

// PC scan codes of one key plain and with each modifier. The BIOS gives Alt
// priority over Ctrl over Shift, and Shift does not change the cursor keys.
struct ScanSet {
    uint8_t Plain, Shift, Ctrl, Alt;
};

enum BaseKey : int { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kFn1 };

constexpr std::array<ScanSet, kFn1 + 12> kScans = [] {
    std::array<ScanSet, kFn1 + 12> t{};
    t[kUp] = {0x48, 0x48, 0x8D, 0x98};
    t[kDown] = {0x50, 0x50, 0x91, 0xA0};
    t[kLeft] = {0x4B, 0x4B, 0x73, 0x9B};
    t[kRight] = {0x4D, 0x4D, 0x74, 0x9D};
    t[kHome] = {0x47, 0x47, 0x77, 0x97};
    t[kEnd] = {0x4F, 0x4F, 0x75, 0x9F};
    t[kPgUp] = {0x49, 0x49, 0x84, 0x99};
    t[kPgDn] = {0x51, 0x51, 0x76, 0xA1};
    t[kIns] = {0x52, 0x52, 0x92, 0xA2};
    t[kDel] = {0x53, 0x53, 0x93, 0xA3};
    for (int i = 0; i < 10; ++i) {
        auto d = static_cast<uint8_t>(i);
        t[kFn1 + i] = {static_cast<uint8_t>(0x3B + d), static_cast<uint8_t>(0x54 + d),
                       static_cast<uint8_t>(0x5E + d), static_cast<uint8_t>(0x68 + d)};
    }
    t[kFn1 + 10] = {0x85, 0x87, 0x89, 0x8B};
    t[kFn1 + 11] = {0x86, 0x88, 0x8A, 0x8C};
    return t;
}();

// The key with an xterm modifier number m = 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8.
PcKey WithModifier(int base, int m) {
    const ScanSet& s = kScans[base];
    int bits = m - 1;
    if (bits & (2 | 8)) return Ext(s.Alt);
    if (bits & 4) return Ext(s.Ctrl);
    if (bits & 1) return Ext(s.Shift);
    return Ext(s.Plain);
}

// Final bytes of the CSI 1;m X / SS3 X forms.
struct LetterKey {
    char Final;
    int Base;
    bool PlainCsi;  // "\e[X" is a key (not for F1-F4: "\e[P" is no key)
};
constexpr std::array<LetterKey, 10> kLetterKeys{{{'A', kUp, true},
                                                 {'B', kDown, true},
                                                 {'C', kRight, true},
                                                 {'D', kLeft, true},
                                                 {'H', kHome, true},
                                                 {'F', kEnd, true},
                                                 {'P', kFn1 + 0, false},
                                                 {'Q', kFn1 + 1, false},
                                                 {'R', kFn1 + 2, false},
                                                 {'S', kFn1 + 3, false}}};

// Numbers of the CSI n ~ / CSI n;m ~ forms (1/4 from screen, tmux and the
// console, 7/8 from rxvt, 11-14 from vt220-style terminals).
struct TildeKey {
    int Number;
    int Base;
};
constexpr std::array<TildeKey, 20> kTildeKeys{
    {{1, kHome},     {2, kIns},      {3, kDel},      {4, kEnd},       {5, kPgUp},
     {6, kPgDn},     {7, kHome},     {8, kEnd},      {11, kFn1 + 0},  {12, kFn1 + 1},
     {13, kFn1 + 2}, {14, kFn1 + 3}, {15, kFn1 + 4}, {17, kFn1 + 5},  {18, kFn1 + 6},
     {19, kFn1 + 7}, {20, kFn1 + 8}, {21, kFn1 + 9}, {23, kFn1 + 10}, {24, kFn1 + 11}}};

// The Linux console's Shift-F1..F8 (kbd / console-setup keymaps, as its terminfo entry).
constexpr std::array<int, 8> kLinuxShiftF{25, 26, 28, 29, 31, 32, 33, 34};

constexpr int kFirstModifier = 2, kLastModifier = 8;

void AddLetterForms(std::vector<KeySequence>& out) {
    for (const LetterKey& k : kLetterKeys) {
        out.push_back({std::string("\x1bO") + k.Final, WithModifier(k.Base, 1)});
        if (k.PlainCsi) out.push_back({std::string("\x1b[") + k.Final, WithModifier(k.Base, 1)});
        for (int m = kFirstModifier; m <= kLastModifier; ++m)
            out.push_back({"\x1b[1;" + std::to_string(m) + k.Final, WithModifier(k.Base, m)});
        if (!k.PlainCsi)  // Konsole writes modified F1-F4 as SS3 m X
            for (int m = kFirstModifier; m <= kLastModifier; ++m)
                out.push_back({"\x1bO" + std::to_string(m) + k.Final, WithModifier(k.Base, m)});
    }
}

void AddTildeForms(std::vector<KeySequence>& out) {
    for (const TildeKey& k : kTildeKeys) {
        std::string n = std::to_string(k.Number);
        out.push_back({"\x1b[" + n + "~", WithModifier(k.Base, 1)});
        for (int m = kFirstModifier; m <= kLastModifier; ++m)
            out.push_back({"\x1b[" + n + ";" + std::to_string(m) + "~", WithModifier(k.Base, m)});
    }
}

void AddConsoleForms(std::vector<KeySequence>& out) {
    for (int i = 0; i < 5; ++i)
        out.push_back(
            {std::string("\x1b[[") + static_cast<char>('A' + i), WithModifier(kFn1 + i, 1)});
    for (int i = 0; i < 8; ++i)
        out.push_back({"\x1b[" + std::to_string(kLinuxShiftF[i]) + "~", WithModifier(kFn1 + i, 2)});
}

// The keypad in application mode (DECKPAM, which the keypad-transmit string of
// most terminal descriptions switches on): SS3 and a letter, whatever the
// terminal description says. Enter is M (CR), "=" is X.
void AddKeypadForms(std::vector<KeySequence>& out) {
    static constexpr std::string_view kFinals = "jklmnopqrstuvwxyMX";
    static constexpr std::string_view kChars = "*+,-./0123456789\r=";
    for (size_t i = 0; i < kFinals.size(); ++i)
        out.push_back({std::string("\x1bO") + kFinals[i], Char(static_cast<uint8_t>(kChars[i]))});
}

void AddOtherForms(std::vector<KeySequence>& out) {
    out.push_back({"\x1b[Z", Ext(0x0F)});                     // Shift-Tab
    out.push_back({"\x1b[27;5;13~", Char(key::kCtrlEnter)});  // xterm modifyOtherKeys
    out.push_back({"\x1b[13;5u", Char(key::kCtrlEnter)});     // tmux extended keys
}

std::vector<KeySequence> BuildSequences() {
    std::vector<KeySequence> out;
    AddLetterForms(out);
    AddTildeForms(out);
    // The console's Shift-F numbers (25-34) are none of the xterm forms above.
    AddConsoleForms(out);
    AddKeypadForms(out);
    AddOtherForms(out);
    return out;
}

const std::unordered_map<std::string, PcKey>& SequenceMap() {
    static const std::unordered_map<std::string, PcKey> map = [] {
        std::unordered_map<std::string, PcKey> m;
        for (const KeySequence& s : KnownKeySequences()) m[s.Bytes] = s.Key;
        return m;
    }();
    return map;
}

// Scan codes of Alt-A .. Alt-Z.
constexpr std::array<uint8_t, 26> kAltLetters{0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The Alt key of a character, in either case.
std::optional<PcKey> AltOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return Ext(kAltLetters[c - 'a']);
    if (c >= 'A' && c <= 'Z') return Ext(kAltLetters[c - 'A']);
    if (c == '0') return Ext(key::kAlt0);
    if (c >= '1' && c <= '9') return Ext(static_cast<uint8_t>(key::kAlt1 + (c - '1')));
    if (c == '-') return Ext(0x82);
    if (c == '=') return Ext(0x83);
    return std::nullopt;
}

const std::unordered_map<std::string_view, PcKey>& StandardNames() {
    static const std::unordered_map<std::string_view, PcKey> map{
        {"KEY_UP", WithModifier(kUp, 1)},
        {"KEY_DOWN", WithModifier(kDown, 1)},
        {"KEY_LEFT", WithModifier(kLeft, 1)},
        {"KEY_RIGHT", WithModifier(kRight, 1)},
        {"KEY_HOME", WithModifier(kHome, 1)},
        {"KEY_END", WithModifier(kEnd, 1)},
        {"KEY_PPAGE", WithModifier(kPgUp, 1)},
        {"KEY_NPAGE", WithModifier(kPgDn, 1)},
        {"KEY_IC", WithModifier(kIns, 1)},
        {"KEY_DC", WithModifier(kDel, 1)},
        {"KEY_SR", WithModifier(kUp, 2)},
        {"KEY_SF", WithModifier(kDown, 2)},
        {"KEY_SLEFT", WithModifier(kLeft, 2)},
        {"KEY_SRIGHT", WithModifier(kRight, 2)},
        {"KEY_SHOME", WithModifier(kHome, 2)},
        {"KEY_SEND", WithModifier(kEnd, 2)},
        {"KEY_SPREVIOUS", WithModifier(kPgUp, 2)},
        {"KEY_SNEXT", WithModifier(kPgDn, 2)},
        {"KEY_SIC", WithModifier(kIns, 2)},
        {"KEY_SDC", WithModifier(kDel, 2)},
        // Some entries describe \e[1~ and \e[4~ as Find and Select: they are Home and End.
        {"KEY_FIND", WithModifier(kHome, 1)},
        {"KEY_SELECT", WithModifier(kEnd, 1)},
        {"KEY_BACKSPACE", Char(key::kBackspace)},
        {"KEY_ENTER", Char(key::kEnter)},
        {"KEY_BTAB", Ext(0x0F)}};
    return map;
}

// Extended key names: the key, then the xterm modifier digit (none: Shift).
const std::unordered_map<std::string_view, int>& ExtendedNames() {
    static const std::unordered_map<std::string_view, int> map{
        {"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight}, {"kHOM", kHome},
        {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn}, {"kIC", kIns},    {"kDC", kDel}};
    return map;
}

std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<PcKey> DecodeExtendedName(std::string_view name) {
    size_t digits = name.find_first_of("0123456789");
    std::string_view stem = name.substr(0, digits);
    auto it = ExtendedNames().find(stem);
    if (it == ExtendedNames().end()) return std::nullopt;
    int m = 2;
    if (digits != std::string_view::npos) {
        std::optional<int> n = ParseNumber(name.substr(digits));
        if (!n || *n < 2 || *n > 16) return std::nullopt;
        m = *n;
    }
    return WithModifier(it->second, m);
}

}  // namespace

const std::vector<KeySequence>& KnownKeySequences() {
    static const std::vector<KeySequence> sequences = BuildSequences();
    return sequences;
}

std::optional<PcKey> DecodeSequence(std::string_view bytes) {
    if (bytes.size() == 2 && bytes[0] == '\x1b') return AltOf(static_cast<unsigned char>(bytes[1]));
    auto it = SequenceMap().find(std::string(bytes));
    if (it == SequenceMap().end()) return std::nullopt;
    return it->second;
}

std::optional<PcKey> DecodeFunctionKey(int n) {
    if (n < 1 || n > 72) return std::nullopt;
    int base = kFn1 + (n - 1) % 12;
    // Groups of twelve: plain, Shift, Ctrl, Ctrl-Shift, Alt, Alt-Shift.
    static constexpr std::array<int, 6> kGroupModifier{1, 2, 5, 6, 3, 4};
    return WithModifier(base, kGroupModifier[(n - 1) / 12]);
}

std::optional<PcKey> DecodeKeyName(std::string_view name) {
    constexpr std::string_view kF = "KEY_F(";
    if (name.starts_with(kF) && name.ends_with(")")) {
        std::optional<int> n = ParseNumber(name.substr(kF.size(), name.size() - kF.size() - 1));
        return n ? DecodeFunctionKey(*n) : std::nullopt;
    }
    auto it = StandardNames().find(name);
    if (it != StandardNames().end()) return it->second;
    return DecodeExtendedName(name);
}

std::optional<PcKey> DecodeChar(char32_t ch) {
    constexpr char32_t kNoBreakSpace = 0xA0;
    if (ch == 0) return Ext(0x03);  // Ctrl-@: a bare 0 would announce an extended key
    if (ch == kStopKeyByte) return Char(key::kEsc);
    if (ch == 127 || ch == key::kBackspace) return Char(key::kBackspace);
    if (ch < 127) return Char(static_cast<uint8_t>(ch));
    if (ch == kNoBreakSpace) return std::nullopt;
    if (std::optional<uint8_t> code = UnicodeToCp437(ch)) return Char(*code);
    return std::nullopt;
}

std::optional<PcKey> DecodeMeta(char32_t ch) {
    if (ch < 0xA0 || ch > 0xFF) return std::nullopt;
    return AltOf(ch & 0x7F);
}

}  // namespace teskalo
