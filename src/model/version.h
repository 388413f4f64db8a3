#pragma once
// The program's version: "3.4" and a sharp s, in the PC character set (CP437
// 225) for the screen and the files, and as UTF-8 for --version.

#include <string>

namespace teskalo {
inline constexpr char kVersion[] = "3.4\xE1";
inline constexpr char kVersionUtf8[] = "3.4\xC3\x9F";

// "Prefix" followed by the version.
inline std::string WithVersion(const char* prefix) {
    std::string text = prefix;
    text += kVersion;
    return text;
}
}  // namespace teskalo
