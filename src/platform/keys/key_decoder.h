#pragma once
// The tables that turn terminal input into PC keys: the byte sequences of the
// common terminals (xterm/VTE CSI forms with modifiers, Konsole's SS3 forms,
// the keypad's application mode, the Linux console's function keys), the
// terminal library's key names, single characters, and an Esc prefix as Alt.
// Pure lookups; key_reader.h reads the bytes and their timing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/keyboard.h"

namespace teskalo {

// A terminal sequence and the PC key it stands for.
struct KeySequence {
    std::string Bytes;
    PcKey Key;
};

// Every multi-byte sequence the decoder knows (not the Esc + character Alt forms).
const std::vector<KeySequence>& KnownKeySequences();

// The PC key of a whole byte sequence: one of KnownKeySequences, or Esc + a
// letter (either case), digit, "-" or "=" as Alt. Nothing for anything else.
std::optional<PcKey> DecodeSequence(std::string_view bytes);

// The PC key of a key name as the terminal library reports it: "KEY_HOME",
// "KEY_F(13)" (its numbering: 13-24 Shift, 25-36 Ctrl, 49-60 Alt), "kHOM5"
// (extended names with the xterm modifier digit), "KEY_BACKSPACE" ...
std::optional<PcKey> DecodeKeyName(std::string_view name);

// The byte of the second stop key, Ctrl-G: one plain byte that no terminal,
// multiplexer or tty layer holds back or takes for itself, and no key of the
// PC keyboard the program uses. It decodes as Esc, so it stops the sending
// (and cancels) wherever Esc does, also inside tmux or screen, where a bare
// Esc followed quickly by a letter arrives as one Alt key.
inline constexpr uint8_t kStopKeyByte = 0x07;

// The PC key of a single character: control codes as they are (127 and 8 as
// Backspace 8; 0 as the PC's Ctrl-@, extended 03h; the stop key as Esc), ASCII
// as itself, any other character with a CP437 glyph as that code. Nothing for
// characters the PC cannot type, and nothing for the no-break space (its code
// 255 is the keyer's end mark). Never an Alt key: a letter of a keyboard layout
// must not act as a command.
std::optional<PcKey> DecodeChar(char32_t ch);

// The Alt key of an 8-bit Meta character (xterm's Alt without metaSendsEscape:
// the character's code with bit 7 set): A0h..FFh whose low seven bits are a
// letter, digit, "-" or "="; nothing for the rest.
std::optional<PcKey> DecodeMeta(char32_t ch);

// The PC key for function key `n` of the terminal library's numbering.
std::optional<PcKey> DecodeFunctionKey(int n);

}  // namespace teskalo
