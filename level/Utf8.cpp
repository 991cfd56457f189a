/*
 * Checks, splits, counts and builds UTF-8 text. Letters steps by lead byte while Length counts the
 * bytes that are not continuations; the two agree on text that IsValid accepts, which both
 * presume.
 */
#include "level/Utf8.h"

#include <simdjson.h>

#include <algorithm>

namespace utf8 {
namespace {
// Length of the sequence that starts with this lead byte (continuation bytes count as 1 so we always advance).
inline std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}
}  // namespace

bool IsValid(std::string_view text) { return simdjson::validate_utf8(text.data(), text.size()); }

std::vector<std::string> Letters(std::string_view text) {
  std::vector<std::string> out;
  out.reserve(Length(text));
  for (std::size_t i = 0; i < text.size();) {
    // Clamped to what is left, so a sequence cut off at the end is not read past: a final lone
    // 0xCE gives a piece of 1 byte, not 2.
    const std::size_t len = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    out.emplace_back(text.data() + i, len);
    i += len;
  }
  return out;
}

std::size_t Length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Two bytes carry 5 and 6 bits: U+03B8 (θ) gives 0xC0 | 0x0E = 0xCE, then 0x80 | 0x38 = 0xB8.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace utf8
