#pragma once
// The 24 basic Greek capitals, the only letters a level may hold.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace levelgen {

inline constexpr int kLetterCount = 24;

// Letter index 0..23 (Α..Ω) of a code point, or -1.
inline int LetterIndex(char32_t cp) {
    if (cp >= 0x391 && cp <= 0x3A1) return static_cast<int>(cp - 0x391);
    if (cp >= 0x3A3 && cp <= 0x3A9) return static_cast<int>(cp - 0x3A3) + 17;
    return -1;
}

inline char32_t LetterCodePoint(int index) {
    return index < 17 ? static_cast<char32_t>(0x391 + index) : static_cast<char32_t>(0x3A3 + index - 17);
}

inline bool IsVowelIndex(int index) {
    // Α Ε Η Ι Ο Υ Ω
    return index == 0 || index == 4 || index == 6 || index == 8 || index == 14 || index == 19 || index == 23;
}

// Letter indices of a UTF-8 word, or nothing when any character is not one
// of the 24 letters (or the text is not valid UTF-8).
std::optional<std::string> ToIndices(std::string_view utf8);

// UTF-8 text of a word given as letter indices.
std::string FromIndices(std::string_view indices);

// UTF-8 text of one letter.
std::string LetterText(int index);

using LetterCounts = std::array<std::uint8_t, kLetterCount>;

inline LetterCounts CountLetters(std::string_view indices) {
    LetterCounts c{};
    for (char ch : indices) ++c[static_cast<unsigned char>(ch)];
    return c;
}

inline bool Fits(const LetterCounts& part, const LetterCounts& whole) {
    for (int i = 0; i < kLetterCount; ++i)
        if (part[i] > whole[i]) return false;
    return true;
}

// The letters of a word in canonical order: the identity of a wheel.
std::string SortedKey(std::string_view indices);

bool HasVowel(std::string_view indices);

}  // namespace levelgen
