#pragma once
// Standard Base64 (RFC 4648 alphabet, with '=' padding). Line breaks and other ASCII
// whitespace in the input are skipped, so wrapped text files decode as well.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base64 {

std::string Encode(const std::uint8_t* data, std::size_t size);
inline std::string Encode(std::string_view bytes) {
  return Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Appends the decoded bytes to out. False (with the reason in error) on a character outside the
// alphabet, misplaced padding or a length that is not a whole number of 4-character groups.
bool Decode(std::string_view text, std::string& out, std::string* error = nullptr);

}  // namespace base64
