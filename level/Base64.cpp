/*
 * Converts bytes to padded Base64 text and back; Encode splits three bytes into four 6-bit
 * alphabet indexes, while Decode runs the shared DecodeInto with a sink that leaves bytes
 * unchanged.
 */
#include "level/Base64.h"

#include "level/Base64Decode.h"

namespace base64 {
using detail::kAlphabet;

std::string Encode(const std::uint8_t* data, std::size_t size) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.resize((size + 2) / 3 * 4);
  char* o = out.data();
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  if (const std::size_t rest = size - i; rest > 0) {
    std::uint32_t v = std::uint32_t{data[i]} << 16;
    if (rest == 2) v |= std::uint32_t{data[i + 1]} << 8;
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  return out;
}

bool Decode(std::string_view text, std::string& out, std::string* error) {
  const std::size_t before = out.size();
  detail::Plain plain;
  if (detail::DecodeInto(text, out, error, plain)) return true;
  // A failed DecodeInto leaves out grown; trimming restores the caller's text.
  out.resize(before);
  return false;
}

}  // namespace base64
