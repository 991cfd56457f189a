#include "Cipher.h"

#include <cstdint>

#include "level/Base64.h"
#include "level/RC4.h"
#include "engine/Utf8.h"

namespace levelgen {

// The raw operations with an explicit key: the game's global key is left alone.
std::string EncipherLevelText(const std::string& key, const std::string& text) {
    std::string bytes = text;
    RC4::Apply(key, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return base64::Encode(bytes);
}

std::optional<std::string> DecipherLevelText(const std::string& key, const std::string& fileText) {
    std::string bytes;
    if (!base64::Decode(fileText, bytes)) return std::nullopt;
    RC4::Apply(key, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    if (!utf8::IsValid(bytes)) return std::nullopt;
    return bytes;
}

}  // namespace levelgen
