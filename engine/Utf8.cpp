/*
 * Two kinds of walk over UTF-8 bytes. Decode and AppendJsonString step through Next, which checks
 * each sequence in full; where it returns 0 they emit U+FFFD and move on one byte. Letters, Length
 * and Utf16Length look only at lead or continuation bits, so their results hold only for text that
 * IsValid accepts.
 */
#include "engine/Utf8.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdio>

namespace eng::utf8 {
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

std::size_t Next(std::string_view s, std::size_t at, char32_t& cp) {
  if (at >= s.size()) return 0;
  const auto b0 = static_cast<unsigned char>(s[at]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len = 0;
  char32_t value = 0;
  // The smallest code point that needs this many bytes; C0 80 decodes to 0, below 0x80, and is
  // refused as overlong.
  char32_t least = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, value = b0 & 0x1F, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, value = b0 & 0x0F, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, value = b0 & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to s[at + len - 1].
  if (at + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if (!IsContinuation(s[at + k])) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  cp = value;
  return len;
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t len = Next(s, i, cp);
    out.push_back(len ? cp : U'\uFFFD');
    // A text cut off after E2 82 gives two U+FFFD, one for each byte.
    i += len ? len : 1;
  }
  return out;
}

std::vector<std::string> Letters(std::string_view text) {
  std::vector<std::string> out;
  out.reserve(Length(text));
  for (std::size_t i = 0; i < text.size();) {
    // The clamp keeps a sequence cut off at the end from reading past the text.
    const std::size_t len = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    out.emplace_back(text.data() + i, len);
    i += len;
  }
  return out;
}

std::size_t Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    if (IsContinuation(c)) continue;
    // Lead bytes F0 to F7 start four-byte characters, which take a surrogate pair in UTF-16.
    n += (static_cast<unsigned char>(c) & 0xF8) == 0xF0 ? 2 : 1;
  }
  return n;
}

// The caller passes a valid code point, as none is refused here. 0xE9 becomes C3 A9.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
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

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      char32_t cp = 0;
      const std::size_t len = Next(text, i, cp);
      if (len == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        // Well-formed characters past ASCII are copied as they are, not escaped.
        out.append(text, i, len);
        i += len;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace eng::utf8
