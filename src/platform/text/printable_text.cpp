/*
 * Converts text one character at a time through the C library's multibyte functions, so the result
 * follows the LC_CTYPE in force at the call. Both directions also test IsControl themselves,
 * whatever the locale says. PrintableArgument escapes the original bytes, not the decoded
 * character, while LocaleText puts one fallback in its place.
 */
#include "platform/text/printable_text.h"

#include <climits>
#include <cwchar>
#include <cwctype>

namespace teskalo {
namespace {

bool IsControl(wchar_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

std::string Escaped(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace

std::string PrintableArgument(std::string_view bytes) {
    std::string out;
    std::mbstate_t state{};
    size_t pos = 0;
    while (pos < bytes.size()) {
        wchar_t ch = 0;
        size_t n = std::mbrtowc(&ch, bytes.data() + pos, bytes.size() - pos, &state);
        // Left at zero, `pos` would not advance and the loop would never end.
        if (n == 0) n = 1;  // a NUL byte
        // The error results -1 and -2 are huge as size_t, so this one comparison catches both.
        if (n > bytes.size() - pos) {
            // No character of the locale (or a cut one): the byte alone.
            state = {};
            out += Escaped(bytes.substr(pos, 1));
            ++pos;
            continue;
        }
        const std::string_view one = bytes.substr(pos, n);
        out += (ch == 0 || IsControl(ch) || !std::iswprint(static_cast<wint_t>(ch)))
                   ? Escaped(one)
                   : std::string(one);
        pos += n;
    }
    return out;
}

std::string LocaleText(std::u32string_view text, char fallback) {
    std::string out;
    for (char32_t c : text) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
        if (n == static_cast<size_t>(-1) || IsControl(static_cast<wchar_t>(c)))
            out += fallback;
        else
            out.append(bytes, n);
    }
    return out;
}

}  // namespace teskalo
