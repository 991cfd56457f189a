#pragma once
// The Base64 decoder as a template over what happens to each decoded group, so the level files can
// decipher while they decode: RC4 is one long serial chain, and the decoding fills the gaps in it.
// Only for level/ sources; everyone else uses base64::Decode.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace base64::detail {

inline constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr std::uint8_t kBad = 0xFF, kSpace = 0xFE, kPad = 0xFD;

constexpr std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = kBad;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) t[static_cast<unsigned char>(c)] = kSpace;
  t['='] = kPad;
  return t;
}
inline constexpr auto kTable = MakeTable();

// The value of each character already shifted into its place in a 24-bit group; bit 31 marks
// anything outside the alphabet, so one OR over four characters tells whether the group is plain.
constexpr std::array<std::uint32_t, 256> MakeShifted(int shift) {
  std::array<std::uint32_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = kTable[c] < 64 ? std::uint32_t{kTable[c]} << shift : 0x80000000u;
  return t;
}
inline constexpr auto kShift18 = MakeShifted(18), kShift12 = MakeShifted(12), kShift6 = MakeShifted(6),
                      kShift0 = MakeShifted(0);

// Writes the 3 bytes of a group; the output has a spare byte behind it, so one 4-byte store does.
inline void Store3(std::uint8_t* o, std::uint32_t v) {
  const std::uint32_t be = __builtin_bswap32(v << 8);
  std::memcpy(o, &be, 4);
}

inline bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Leaves every byte as decoded.
struct Plain {
  std::uint32_t Group(std::uint32_t v) { return v; }
  std::uint8_t Byte(std::uint8_t b) { return b; }
};

// Appends the decoded bytes to out, each group passed through sink first: Group(v) takes a whole
// group as 24 bits (first byte highest) and Byte(b) one byte of the last group; both must treat
// the bytes in order. out keeps its capacity, so a caller can reserve room for padding behind it.
// On failure out holds unspecified bytes past its old size; the caller trims it.
template <class Sink>
bool DecodeInto(std::string_view text, std::string& out, std::string* error, Sink& sink) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const std::size_t start = out.size();
  out.resize(start + n / 4 * 3 + 3);
  auto* o = reinterpret_cast<std::uint8_t*>(out.data() + start);
  std::size_t i = 0;

  // Fast path: whole groups of four alphabet characters, no whitespace or padding among them.
  // The last group is left to the slow path, which may hold padding (and must not over-write).
  while (i + 8 <= n) {
    const std::uint32_t v = kShift18[p[i]] | kShift12[p[i + 1]] | kShift6[p[i + 2]] | kShift0[p[i + 3]];
    if (v & 0x80000000u) break;
    Store3(o, sink.Group(v));
    o += 3;
    i += 4;
  }

  // Slow path for the rest: whitespace, line breaks, padding at the end.
  std::uint32_t quad[4];
  int have = 0, pads = 0;
  for (; i < n; ++i) {
    const std::uint8_t v = kTable[p[i]];
    if (v == kSpace) continue;
    if (v == kBad)
      return Fail(error, "not valid Base64: character " + std::to_string(static_cast<int>(p[i])) + " at offset " +
                             std::to_string(i));
    if (v == kPad) {
      if (have < 2) return Fail(error, "not valid Base64: misplaced padding at offset " + std::to_string(i));
      ++pads;
      quad[have++] = 0;
    } else {
      if (pads) return Fail(error, "not valid Base64: data after padding at offset " + std::to_string(i));
      quad[have++] = v;
    }
    if (have == 4) {
      const std::uint32_t w = (quad[0] << 18) | (quad[1] << 12) | (quad[2] << 6) | quad[3];
      *o++ = sink.Byte(static_cast<std::uint8_t>(w >> 16));
      if (pads < 2) *o++ = sink.Byte(static_cast<std::uint8_t>(w >> 8));
      if (pads < 1) *o++ = sink.Byte(static_cast<std::uint8_t>(w));
      have = 0;
      if (pads) {
        // Only whitespace may follow the padding.
        for (++i; i < n; ++i)
          if (kTable[p[i]] != kSpace)
            return Fail(error, "not valid Base64: data after padding at offset " + std::to_string(i));
        break;
      }
    }
  }
  if (have != 0) return Fail(error, "not valid Base64: length is not a multiple of 4");
  out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(o) - out.data()));
  return true;
}

}  // namespace base64::detail
