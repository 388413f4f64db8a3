#pragma once
// Text for the terminal in the locale's character set. An argument from the
// command line is echoed in messages: its controls and bytes that are no
// character there are shown as \xHH, so nothing printed can act as a
// terminal command (an Esc sequence in a refused log name, a UTF-8 byte that
// an 8-bit terminal takes for a C1 control). Uses the current LC_CTYPE.

#include <string>
#include <string_view>

namespace teskalo {

// `bytes` with every control and every byte that is no printable character
// of the locale written as \xHH.
std::string PrintableArgument(std::string_view bytes);

// `text` encoded in the locale's character set; a character the locale does
// not have, or a control, becomes `fallback`.
std::string LocaleText(std::u32string_view text, char fallback = '?');

}  // namespace teskalo
