#pragma once
// The one place that reads and writes UTF-8. Texts are UTF-8 std::strings throughout the game; a
// letter is one character (one code point) kept as its own short text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

// True for a byte that continues a sequence rather than starting one.
inline bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValid(std::string_view text);

// The well-formed character starting at byte at: its code point in cp and its byte count; 0 (cp
// untouched) when the bytes there are not one well-formed character.
std::size_t Next(std::string_view text, std::size_t at, char32_t& cp);

// Every character as a code point; a byte that starts no character counts as U+FFFD, so a damaged
// text still shows, one replacement per bad byte.
std::u32string Decode(std::string_view text);

// The characters of a valid UTF-8 text, each as a one-character text, in order.
std::vector<std::string> Letters(std::string_view text);

// Number of characters of a valid UTF-8 text.
std::size_t Length(std::string_view text);

// Number of UTF-16 code units of a valid UTF-8 text (two for a character past U+FFFF).
std::size_t Utf16Length(std::string_view text);

// The code point as UTF-8, appended to out.
void Append(std::string& out, char32_t codePoint);

// The text as a JSON string literal, quotes included, appended to out. A byte that starts no
// well-formed character is written as U+FFFD, so the JSON stays valid whatever the text holds.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace eng::utf8

// The game and the tools say utf8:: as the engine does.
namespace utf8 = eng::utf8;
