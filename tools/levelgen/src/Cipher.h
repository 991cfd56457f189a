#pragma once
// The level files' cipher, done by the game's own RC4 and Base64 so that the
// tools and the game cannot disagree.
#include <optional>
#include <string>

namespace levelgen {

// Base64 text of the RC4-enciphered UTF-8 text.
std::string EncipherLevelText(const std::string& key, const std::string& text);
// The inverse; nothing when the text is not valid Base64 or the result is not UTF-8.
std::optional<std::string> DecipherLevelText(const std::string& key, const std::string& fileText);

}  // namespace levelgen
