/*
 * Turns Greek words from UTF-8 text into strings that hold one letter index (0 to 23) per byte,
 * and back, with sorting and vowel tests on the index form.
 */
#include "Greek.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace levelgen {

std::optional<std::string> ToIndices(std::string_view s) {
    std::string out;
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::Next(s, i, cp);
        // Not well-formed, or a character that is none of the letters.
        const int idx = len ? LetterIndex(cp) : -1;
        // A length of 0 has to stop here too, since `i` would not advance.
        if (idx < 0) return std::nullopt;
        out.push_back(static_cast<char>(idx));
        i += len;
    }
    return out;
}

std::string LetterText(int index) {
    const char32_t cp = LetterCodePoint(index);
    std::string out;
    utf8::Append(out, cp);
    return out;
}

std::string FromIndices(std::string_view indices) {
    std::string out;
    out.reserve(indices.size() * 2);
    for (char ch : indices) out += LetterText(static_cast<unsigned char>(ch));
    return out;
}

// Anagrams share one key: indices 2,0,1 and 1,2,0 both give 0,1,2.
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
