#pragma once
// UTF-8 text helpers. Texts are UTF-8 std::strings throughout the game; a letter is one
// character (one code point) kept as its own short text.
#include <string>
#include <string_view>
#include <vector>

namespace utf8 {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValid(std::string_view text);

// The characters of a valid UTF-8 text, each as a one-character text, in order.
std::vector<std::string> Letters(std::string_view text);

// Number of characters of a valid UTF-8 text.
std::size_t Length(std::string_view text);

// The code point as UTF-8, appended to out.
void Append(std::string& out, char32_t codePoint);

}  // namespace utf8
