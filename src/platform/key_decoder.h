#pragma once
// Turns what the terminal library delivers into PC keys: the byte sequences of
// the common terminals (xterm/VTE CSI forms with modifiers, Konsole's SS3 forms,
// the Linux console's function keys), the library's key names, single
// characters, and an Esc prefix as Alt. Pure logic without a terminal, so the
// tables and the Esc-versus-Alt timing can be tested on their own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace teskalo {

// How long after an Esc the next character still makes it an Alt key.
inline constexpr int kAltPrefixWaitMs = 25;
// How long to wait for the next byte inside an escape sequence.
inline constexpr int kSequenceByteWaitMs = 10;

// A terminal sequence and the PC key it stands for.
struct KeySequence {
    std::string Bytes;
    PcKey Key;
};

// Every multi-byte sequence the decoder knows (not the Esc + character Alt
// forms), for registering with the terminal library at start-up.
const std::vector<KeySequence>& KnownKeySequences();

// The PC key of a whole byte sequence: one of KnownKeySequences, or Esc + a
// letter (either case), digit, "-" or "=" as Alt. Nothing for anything else.
std::optional<PcKey> DecodeSequence(std::string_view bytes);

// The PC key of a key name as the terminal library reports it: "KEY_HOME",
// "KEY_F(13)" (its numbering: 13-24 Shift, 25-36 Ctrl, 49-60 Alt), "kHOM5"
// (extended names with the xterm modifier digit), "KEY_BACKSPACE" ...
std::optional<PcKey> DecodeKeyName(std::string_view name);

// The PC key of a single character: control codes as they are (127 and 8 as
// Backspace 8; 0 as the PC's Ctrl-@, extended 03h), ASCII as itself, the 8-bit
// meta characters U+00A0..U+00FF whose low seven bits are a letter or digit
// as Alt keys (xterm's default Alt), any other character with a CP437 glyph as
// that code. Nothing for characters the PC cannot type.
std::optional<PcKey> DecodeChar(char32_t ch);

// The PC key for function key `n` of the terminal library's numbering.
std::optional<PcKey> DecodeFunctionKey(int n);

// One unit of input from the terminal library.
struct TermInput {
    enum class Kind { None, Char, KeyName, Sequence };
    Kind Type = Kind::None;  // None: nothing arrived within the timeout
    char32_t Char = 0;       // Kind::Char
    std::string Text;        // Kind::KeyName: the name; Kind::Sequence: the bytes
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

// Reads keys from a source: an Esc followed within kAltPrefixWaitMs by a
// character is an Alt key, by "[" or "O" the start of a sequence that is read
// whole and decoded (unknown sequences are dropped whole, so their bytes never
// arrive as typed characters); an Esc alone is Esc.
class KeyReader {
  public:
    explicit KeyReader(TermInputSource& source) : source_(source) {}

    // The next key, waiting at most timeoutMs for its first input. None when
    // nothing arrived, or only inputs that are no PC key.
    KeyEvent Read(int timeoutMs);

  private:
    KeyEvent Decode(const TermInput& input);
    KeyEvent AfterEsc();
    KeyEvent ReadSequence(std::string bytes);

    TermInputSource& source_;
    std::optional<TermInput> pushedBack_;
};

}  // namespace teskalo
