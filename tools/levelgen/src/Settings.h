#pragma once
#include <optional>
#include <string>

namespace levelgen {

// "level_cipher_key" of resources/settings.json; nothing (with a reason) when
// the file is missing or damaged or the key is not 25 ASCII characters.
std::optional<std::string> ReadCipherKey(const std::string& settingsPath, std::string& error);

}  // namespace levelgen
