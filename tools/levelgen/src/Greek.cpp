#include "Greek.h"

#include <algorithm>

namespace levelgen {

std::optional<std::string> ToIndices(std::string_view s) {
    std::string out;
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // Every Greek capital is a two-byte sequence; anything else is rejected.
        if ((b0 & 0xE0) != 0xC0 || i + 1 >= s.size()) return std::nullopt;
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if ((b1 & 0xC0) != 0x80) return std::nullopt;
        const char32_t cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
        const int idx = LetterIndex(cp);
        if (idx < 0) return std::nullopt;
        out.push_back(static_cast<char>(idx));
        i += 2;
    }
    return out;
}

std::string LetterText(int index) {
    const char32_t cp = LetterCodePoint(index);
    std::string out;
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return out;
}

std::string FromIndices(std::string_view indices) {
    std::string out;
    out.reserve(indices.size() * 2);
    for (char ch : indices) out += LetterText(static_cast<unsigned char>(ch));
    return out;
}

std::string SortedKey(std::string_view indices) {
    std::string k(indices);
    std::sort(k.begin(), k.end());
    return k;
}

bool HasVowel(std::string_view indices) {
    return std::any_of(indices.begin(), indices.end(),
                       [](char c) { return IsVowelIndex(static_cast<unsigned char>(c)); });
}

}  // namespace levelgen
