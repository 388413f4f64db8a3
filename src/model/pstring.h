#pragma once
// A length-prefixed text of fixed capacity, laid out as in the files: one length
// byte and `N` character bytes (CP437). Assigning a longer value cuts it. Bytes
// after the length are leftovers of earlier values and take no part in the value.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace teskalo {

template <size_t N>
struct PString {
    static constexpr size_t kCapacity = N;

    uint8_t Length = 0;
    std::array<char, N> Chars{};

    PString() = default;
    PString(std::string_view text) { Set(text); }  // NOLINT: texts assign as in the records

    void Set(std::string_view text) {
        size_t n = std::min(text.size(), N);
        std::copy_n(text.begin(), n, Chars.begin());
        Length = static_cast<uint8_t>(n);
    }
    PString& operator=(std::string_view text) {
        Set(text);
        return *this;
    }
    std::string Str() const { return std::string(Chars.data(), std::min<size_t>(Length, N)); }
    std::string_view View() const {
        return std::string_view(Chars.data(), std::min<size_t>(Length, N));
    }
    bool Empty() const { return Length == 0; }
    size_t Size() const { return std::min<size_t>(Length, N); }

    bool operator==(std::string_view text) const { return View() == text; }
};

}  // namespace teskalo
