#pragma once
// The program's version: "3.4" and a sharp s, in the PC character set (CP437
// 225) for the screen and the files, and in Unicode for --version, which
// writes it in the terminal's character set.

#include <string>
#include <string_view>

namespace teskalo {
inline constexpr char kVersion[] = "3.4\xE1";
inline constexpr std::u32string_view kVersionUnicode = U"3.4\u00DF";

// "Prefix" followed by the version.
inline std::string WithVersion(const char* prefix) {
    std::string text = prefix;
    text += kVersion;
    return text;
}
}  // namespace teskalo
