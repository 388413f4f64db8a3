#pragma once
// Reads PC keys from the bytes a terminal sends. Characters are decoded as the
// locale has them (UTF-8, or one byte per character); an Esc prefix makes an
// Alt key; escape sequences are read by their syntax and looked up whole in
// the tables of key_decoder.h. A sequence that is no key (a terminal's reply
// to a query, a string of an OSC, DCS or APC, 8-bit C1 forms included) is
// consumed whole, so none of its bytes ever arrives as a typed character.
// Pure logic without a terminal: the byte timing comes from the source, so
// the decoding can be tested on its own.

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/keys/keyboard.h"

namespace teskalo {

// How long after an Esc the next byte still makes it an Alt key.
inline constexpr int kAltPrefixWaitMs = 25;
// How long to wait for the next byte of a sequence or character already begun.
inline constexpr int kSequenceByteWaitMs = 50;
// How long after Esc P a byte must follow for a device control string rather
// than Alt-P (a terminal writes the string in one piece).
inline constexpr int kStringStartWaitMs = 10;

// One unit of input from the terminal.
struct TermInput {
    enum class Kind { None, Byte, Resize };
    Kind Type = Kind::None;  // None: nothing arrived within the timeout
    uint8_t Byte = 0;
};

class TermInputSource {
  public:
    virtual ~TermInputSource() = default;
    // The next input, waiting at most timeoutMs (0: do not wait; negative: forever).
    virtual TermInput Next(int timeoutMs) = 0;
};

// What a read produced.
struct KeyEvent {
    enum class Kind { None, Key, Resize };
    Kind Type = Kind::None;
    PcKey Key;
};

// How the terminal's bytes make characters.
struct TermCharset {
    // UTF-8; otherwise one byte is one character of `Bytes`.
    bool Utf8 = true;
    // A single-byte locale's character of each byte (0: none). Bytes 80h..9Fh
    // are C1 controls whatever it says.
    std::array<char32_t, 256> Bytes{};
    // Bit 7 of a character means Alt (xterm's 8-bit Meta). Only when the
    // operator asks for it: otherwise ø would be Alt-X.
    bool Meta8 = false;
};

class KeyReader {
  public:
    explicit KeyReader(TermInputSource& source, TermCharset charset = {})
        : source_(source), charset_(charset) {}

    void SetCharset(const TermCharset& charset) { charset_ = charset; }
    // A key sequence from the terminal's description (a key of a terminal the
    // tables do not know); the tables win where they know the bytes.
    void AddSequence(const std::string& bytes, PcKey key);

    // The next key, waiting at most timeoutMs for its first byte. None when
    // nothing arrived, or only input that is no PC key.
    KeyEvent Read(int timeoutMs);
    // True once, after the first byte with bit 8 set that made no character in
    // UTF-8 while Meta8 is off: most likely an Alt key of a terminal whose Alt
    // sets the eighth bit (xterm's default), which the operator must be told.
    bool TakeEightBitAltSeen();

  private:
    TermInput Next(int timeoutMs);
    void Unread(const TermInput& input) { unread_.push_front(input); }

    KeyEvent FromByte(uint8_t byte);
    KeyEvent FromChar(char32_t ch, char32_t metaCode);
    std::optional<char32_t> ReadUtf8(uint8_t lead);
    KeyEvent ControlFunction(char32_t c1);
    KeyEvent AfterEsc();
    KeyEvent AfterTwoEscs();
    KeyEvent DcsOrAltP();
    KeyEvent ReadCsi();
    KeyEvent ReadSs3();
    void SkipString();
    void SkipBytes(int count);
    KeyEvent Lookup(const std::string& bytes) const;

    TermInputSource& source_;
    TermCharset charset_;
    std::deque<TermInput> unread_;
    std::optional<KeyEvent> nextEvent_;
    std::unordered_map<std::string, PcKey> described_;
    enum class EightBitAlt { NotSeen, Seen, Taken } eightBitAlt_ = EightBitAlt::NotSeen;
};

}  // namespace teskalo
