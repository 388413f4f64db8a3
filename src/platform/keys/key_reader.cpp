#include "platform/keys/key_reader.h"

#include "platform/keys/key_decoder.h"

namespace teskalo {
namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr uint8_t kBel = 0x07;
constexpr size_t kMaxSequenceBytes = 32;  // longer ones are consumed, but are no key
constexpr size_t kMaxStringBytes = 4096;

// C1 controls (ECMA-48), as bytes of an 8-bit terminal or as code points.
constexpr char32_t kC1Dcs = 0x90, kC1Sos = 0x98, kC1Csi = 0x9B, kC1St = 0x9C, kC1Osc = 0x9D,
                   kC1Pm = 0x9E, kC1Apc = 0x9F, kC1Ss3 = 0x8F;

bool IsC1(char32_t c) {
    return c >= 0x80 && c < 0xA0;
}
bool IsParameterOrIntermediate(uint8_t b) {
    return b >= 0x20 && b <= 0x3F;
}
bool IsFinal(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

KeyEvent KeyOf(std::optional<PcKey> k) {
    if (!k) return {};
    return {KeyEvent::Kind::Key, *k};
}

bool IsPlainFunctionKey(const KeyEvent& e) {
    return e.Type == KeyEvent::Kind::Key && e.Key.Extended && e.Key.Code >= key::kF1 &&
           e.Key.Code <= key::kF10;
}

}  // namespace

void KeyReader::AddSequence(const std::string& bytes, PcKey key) {
    // Two bytes would hide an Alt key; a single byte is a character.
    if (bytes.size() < 3 || bytes[0] != '\x1b' || DecodeSequence(bytes)) return;
    described_.emplace(bytes, key);
}

TermInput KeyReader::Next(int timeoutMs) {
    if (unread_.empty()) return source_.Next(timeoutMs);
    TermInput input = unread_.front();
    unread_.pop_front();
    return input;
}

KeyEvent KeyReader::Read(int timeoutMs) {
    if (nextEvent_) {
        KeyEvent event = *nextEvent_;
        nextEvent_.reset();
        return event;
    }
    for (bool first = true;; first = false) {
        TermInput input = Next(first ? timeoutMs : 0);
        if (input.Type == TermInput::Kind::None) return {};
        if (input.Type == TermInput::Kind::Resize) return {KeyEvent::Kind::Resize, {}};
        // Input that is no PC key is dropped; look on for a key already waiting.
        KeyEvent event = FromByte(input.Byte);
        if (event.Type != KeyEvent::Kind::None) return event;
    }
}

KeyEvent KeyReader::FromByte(uint8_t byte) {
    if (byte == kEscByte) return AfterEsc();
    if (byte < 0x80) return KeyOf(DecodeChar(byte));
    if (charset_.Utf8) {
        // A byte that starts no character: a raw C1 control from a terminal in
        // 8-bit mode, or what is left of a broken character.
        if (byte < 0xC0 && IsC1(byte)) return ControlFunction(byte);
        std::optional<char32_t> ch = byte < 0xC0 ? std::nullopt : ReadUtf8(byte);
        if (ch) return FromChar(*ch, *ch);
        // Alt with an ASCII key and the eighth bit set: 0xA0 and above.
        if (byte >= 0xA0 && !charset_.Meta8 && eightBitAlt_ == EightBitAlt::NotSeen)
            eightBitAlt_ = EightBitAlt::Seen;
        return {};
    }
    if (IsC1(byte)) return ControlFunction(byte);
    return FromChar(charset_.Bytes[byte], byte);
}

// `metaCode` is what carries xterm's Meta bit: the code point in UTF-8, the
// byte in a single-byte locale.
KeyEvent KeyReader::FromChar(char32_t ch, char32_t metaCode) {
    if (IsC1(ch)) return ControlFunction(ch);
    if (charset_.Meta8 && metaCode >= 0xA0 && metaCode <= 0xFF) return KeyOf(DecodeMeta(metaCode));
    if (ch == 0) return {};
    return KeyOf(DecodeChar(ch));
}

bool KeyReader::TakeEightBitAltSeen() {
    if (eightBitAlt_ != EightBitAlt::Seen) return false;
    eightBitAlt_ = EightBitAlt::Taken;
    return true;
}

std::optional<char32_t> KeyReader::ReadUtf8(uint8_t lead) {
    int more = 0;
    char32_t ch = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, ch = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, ch = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, ch = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < more; ++i) {
        TermInput next = Next(kSequenceByteWaitMs);
        if (next.Type != TermInput::Kind::Byte || (next.Byte & 0xC0) != 0x80) {
            if (next.Type != TermInput::Kind::None) Unread(next);
            return std::nullopt;
        }
        ch = (ch << 6) | (next.Byte & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no characters.
    if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
    return ch;
}

KeyEvent KeyReader::ControlFunction(char32_t c1) {
    switch (c1) {
        case kC1Csi:
            return ReadCsi();
        case kC1Ss3:
            return ReadSs3();
        case kC1Dcs:
        case kC1Sos:
        case kC1Osc:
        case kC1Pm:
        case kC1Apc:
            SkipString();
            return {};
        default:
            return {};  // the other C1 controls are no keys
    }
}

KeyEvent KeyReader::AfterEsc() {
    const KeyEvent esc{KeyEvent::Kind::Key, Char(key::kEsc)};
    TermInput next = Next(kAltPrefixWaitMs);
    if (next.Type == TermInput::Kind::None) return esc;
    if (next.Type == TermInput::Kind::Byte && next.Byte == kEscByte) return AfterTwoEscs();
    // A control after Esc is no Alt key of the PC: both keys count (tmux
    // holds an Esc back and sends it together with the next key).
    if (next.Type == TermInput::Kind::Resize || next.Byte < 0x20 || next.Byte == 0x7F) {
        Unread(next);
        return esc;
    }
    switch (next.Byte) {
        case '[':
            return ReadCsi();
        case 'O':
            return ReadSs3();
        case 'P':
            return DcsOrAltP();
        case ']':
        case '^':
        case '_':
            SkipString();  // OSC, PM, APC
            return {};
    }
    if (next.Byte >= 0x80) {
        // Alt with a character that is no key of the PC: nothing, but all of it.
        if (charset_.Utf8 && next.Byte >= 0xC0) ReadUtf8(next.Byte);
        return {};
    }
    // An unknown Alt combination does nothing, as on the PC.
    return KeyOf(DecodeSequence(std::string{'\x1b', static_cast<char>(next.Byte)}));
}

// Some terminals send Alt with F1..F10 as Esc + the key's sequence; any other
// key after a second Esc follows a plain Esc.
KeyEvent KeyReader::AfterTwoEscs() {
    const KeyEvent esc{KeyEvent::Kind::Key, Char(key::kEsc)};
    TermInput next = Next(kAltPrefixWaitMs);
    if (next.Type != TermInput::Kind::Byte || (next.Byte != '[' && next.Byte != 'O')) {
        if (next.Type != TermInput::Kind::None) Unread(next);
        Unread({TermInput::Kind::Byte, kEscByte});
        return esc;
    }
    KeyEvent inner = next.Byte == '[' ? ReadCsi() : ReadSs3();
    if (IsPlainFunctionKey(inner))
        return KeyOf(Ext(static_cast<uint8_t>(inner.Key.Code - key::kF1 + key::kAltF1)));
    if (inner.Type != KeyEvent::Kind::None) nextEvent_ = inner;
    return esc;
}

// Esc P is Alt-P, unless the bytes of a device control string follow at once.
KeyEvent KeyReader::DcsOrAltP() {
    TermInput next = Next(kStringStartWaitMs);
    if (next.Type == TermInput::Kind::Byte && IsParameterOrIntermediate(next.Byte)) {
        SkipString();
        return {};
    }
    if (next.Type != TermInput::Kind::None) Unread(next);
    return KeyOf(Ext(key::kAltP));
}

// After CSI: parameter and intermediate bytes up to a final byte. A control
// or 8-bit byte cannot be part of one: the sequence broke off there.
KeyEvent KeyReader::ReadCsi() {
    std::string bytes = "\x1b[";
    for (;;) {
        TermInput next = Next(kSequenceByteWaitMs);
        if (next.Type != TermInput::Kind::Byte) {
            if (next.Type == TermInput::Kind::Resize) Unread(next);
            return Lookup(bytes);
        }
        const uint8_t b = next.Byte;
        // The Linux console's F1-F5 are "\e[[A" .. "\e[[E": the second "[" is no final byte.
        if (b == '[' && bytes.size() == 2) {
            bytes += '[';
            continue;
        }
        if (IsParameterOrIntermediate(b) && bytes != "\x1b[[") {
            if (bytes.size() < kMaxSequenceBytes) bytes += static_cast<char>(b);
            continue;
        }
        if (IsFinal(b)) {
            bytes += static_cast<char>(b);
            // An X10 mouse report carries three raw bytes after "\e[M".
            if (bytes == "\x1b[M") SkipBytes(3);
            return Lookup(bytes);
        }
        Unread(next);
        return Lookup(bytes);  // only a sequence of the terminal description can end so
    }
}

// After SS3: Konsole's modifier digits, then the final byte. Esc O alone is Alt-O.
KeyEvent KeyReader::ReadSs3() {
    std::string bytes = "\x1bO";
    for (;;) {
        TermInput next = Next(kSequenceByteWaitMs);
        const bool isByte = next.Type == TermInput::Kind::Byte;
        if (isByte && next.Byte >= 0x30 && next.Byte <= 0x3F) {
            if (bytes.size() < kMaxSequenceBytes) bytes += static_cast<char>(next.Byte);
            continue;
        }
        if (isByte && IsFinal(next.Byte)) return Lookup(bytes + static_cast<char>(next.Byte));
        if (next.Type != TermInput::Kind::None) Unread(next);
        return bytes.size() == 2 ? KeyOf(DecodeSequence(bytes)) : KeyEvent{};
    }
}

// The body of an OSC, DCS, APC, PM or SOS string, up to BEL or ST (Esc \, or
// C1 ST). It also ends where the bytes stop coming, so a lost terminator
// cannot swallow what the operator types next; an Esc that is no ST starts
// a key of its own.
void KeyReader::SkipString() {
    uint8_t previous = 0;
    for (size_t n = 0; n < kMaxStringBytes; ++n) {
        TermInput next = Next(kSequenceByteWaitMs);
        if (next.Type != TermInput::Kind::Byte) {
            if (next.Type == TermInput::Kind::Resize) Unread(next);
            return;
        }
        const uint8_t b = next.Byte;
        if (b == kBel) return;
        if (b == kEscByte) {
            TermInput after = Next(kSequenceByteWaitMs);
            if (after.Type == TermInput::Kind::Byte && after.Byte == '\\') return;
            if (after.Type != TermInput::Kind::None) Unread(after);
            Unread(next);
            return;
        }
        // In UTF-8 the C1 ST is C2 9C; a lone 9C there belongs to a character.
        if (b == kC1St && (!charset_.Utf8 || previous == 0xC2)) return;
        previous = b;
    }
}

void KeyReader::SkipBytes(int count) {
    for (int i = 0; i < count; ++i) {
        TermInput next = Next(kSequenceByteWaitMs);
        if (next.Type != TermInput::Kind::Byte) {
            if (next.Type == TermInput::Kind::Resize) Unread(next);
            return;
        }
    }
}

KeyEvent KeyReader::Lookup(const std::string& bytes) const {
    if (std::optional<PcKey> k = DecodeSequence(bytes)) return KeyOf(k);
    auto it = described_.find(bytes);
    if (it != described_.end()) return KeyOf(it->second);
    return {};
}

}  // namespace teskalo
