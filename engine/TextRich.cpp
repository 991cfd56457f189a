// Rich text: the tags of a text read into spans of one style, links and the plain text.
#include "engine/Text.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/Utf8.h"

namespace eng {

namespace {

int CountChars(std::string_view s) { return static_cast<int>(utf8::Length(s)); }

}  // namespace

namespace richtext {

// Returns false without touching out when the value is no colour, which lets Parse keep the tag as
// text. One pair of matching quotes is dropped first.
bool ParseColor(std::string_view v, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    const std::string_view hex = v.substr(1);
    if (hex.size() != 6 && hex.size() != 8 && hex.size() != 3) return false;
    std::uint32_t value = 0;
    for (char c : hex) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      value = value * 16 + static_cast<std::uint32_t>(d);
    }
    if (hex.size() == 3) {
      // Each digit is doubled by multiplying by 17: #0F8 gives 0, 15 and 8, so the bytes 0, 255
      // and 136.
      const std::uint32_t r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
      out = Color::FromBytes(static_cast<std::uint8_t>(r * 17), static_cast<std::uint8_t>(g * 17), static_cast<std::uint8_t>(b * 17));
    } else if (hex.size() == 6) {
      out = Color::Hex(value);
    } else {
      // The last two digits are the alpha: #FF000080 gives the colour FF0000 with alpha 128/255,
      // about 0.5.
      out = Color::Hex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
    }
    return true;
  }
  static const std::map<std::string_view, std::uint32_t> named = {
      {"black", 0x000000}, {"blue", 0x0000FF},   {"green", 0x00FF00},  {"orange", 0xFFA500},
      {"purple", 0xA020F0}, {"red", 0xFF0000},   {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
  };
  // Names match exactly, in lower case; "Red" is not found.
  auto it = named.find(v);
  if (it == named.end()) return false;
  out = Color::Hex(it->second);
  return true;
}

namespace {

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Writes both outputs, and only on success: "24" gives absolute 24 and scale 1, "150%" gives
// absolute 0 and scale 1.5. The absolute 0 is what lets the scale count.
bool ParseSize(std::string_view v, float& absolute, float& scale) {
  v = Unquote(v);
  if (v.empty()) return false;
  bool percent = false;
  if (v.back() == '%') {
    percent = true;
    v.remove_suffix(1);
  }
  std::string s(v);
  char* end = nullptr;
  const float f = std::strtof(s.c_str(), &end);
  // The number must use up the whole string, so "24px" is refused. Zero is refused too, since an
  // absolute size of 0 means that none is set.
  if (end != s.c_str() + s.size() || !std::isfinite(f) || f <= 0 || f > 10000) return false;
  if (percent) {
    scale = f / 100;
    absolute = 0;
  } else {
    absolute = f;
    scale = 1;
  }
  return true;
}

struct State {
  bool hasColor = false;
  Color color{};
  bool bold = false;
  float sizeScale = 1, sizeAbsolute = 0;
  int link = -1;
};

}  // namespace

Parsed Parse(std::string_view m) {
  Parsed out;
  State cur;
  // One stack for each kind of tag, so tags may overlap: in <b><color=red>x</b>y</color> the </b>
  // restores only the boldness and y stays red.
  std::vector<State> colorStack, boldStack, sizeStack, linkStack;
  std::string pending;
  int plainCharacters = 0;  // characters in out.plain so far
  // Ends the current span in the style of cur, so it has to run before cur changes. With no
  // pending text it adds nothing, and <b></b> leaves no span.
  auto flush = [&] {
    if (pending.empty()) return;
    Span s;
    s.text = std::move(pending);
    pending.clear();
    s.hasColor = cur.hasColor;
    s.color = cur.color;
    s.bold = cur.bold;
    s.sizeScale = cur.sizeScale;
    s.sizeAbsolute = cur.sizeAbsolute;
    s.link = cur.link;
    if (s.link >= 0) out.links[static_cast<size_t>(s.link)].text += s.text;
    out.plain += s.text;
    plainCharacters += CountChars(s.text);
    out.spans.push_back(std::move(s));
  };

  // Where the next '>' and '<' are; looked up again only once passed, so a text of many '<' and
  // no '>' is read in one pass.
  constexpr size_t kUnknown = std::string_view::npos - 1;
  // Each holds a position, kUnknown before the first search, or npos once there is no further such
  // character, after which it is not searched for again.
  size_t close = kUnknown, nextOpen = kUnknown;
  size_t i = 0;
  while (i < m.size()) {
    if (m[i] != '<') {
      pending.push_back(m[i++]);
      continue;
    }
    if (close == kUnknown || (close != std::string_view::npos && close <= i)) close = m.find('>', i + 1);
    if (nextOpen == kUnknown || (nextOpen != std::string_view::npos && nextOpen <= i)) nextOpen = m.find('<', i + 1);
    // A '<' with no '>' after it, or with another '<' before that '>', is plain text. In "a < <b>"
    // the first '<' is kept and the second opens the tag.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      pending.push_back(m[i++]);
      continue;
    }
    const std::string_view body = m.substr(i + 1, close - i - 1);
    bool handled = false;
    auto nameValue = [&](std::string_view name, std::string_view& value) {
      // At least one character must follow the '=', so <color=> is not a tag.
      if (body.size() > name.size() + 1 && body.substr(0, name.size()) == name && body[name.size()] == '=') {
        value = body.substr(name.size() + 1);
        // Some texts write an opening tag as <color="green"/>; readers take it as <color="green">.
        if (value.size() > 1 && value.back() == '/') value.remove_suffix(1);
        return true;
      }
      return false;
    };
    std::string_view value;
    // ParseSize writes into this copy, because cur must keep the old style until the text before
    // the tag is flushed.
    State next = cur;
    if (body == "b") {
      flush();
      boldStack.push_back(cur);
      cur.bold = true;
      handled = true;
    } else if (body == "/b") {
      flush();
      if (!boldStack.empty()) { cur.bold = boldStack.back().bold; boldStack.pop_back(); }
      handled = true;
    } else if (nameValue("color", value)) {
      Color c;
      // The value is checked before the flush: a bad colour changes neither the style nor the
      // pending span, and the tag falls through to be kept as text.
      if (ParseColor(value, c)) {
        flush();
        colorStack.push_back(cur);
        cur.hasColor = true;
        cur.color = c;
        handled = true;
      }
    } else if (body == "/color") {
      flush();
      if (!colorStack.empty()) { cur.hasColor = colorStack.back().hasColor; cur.color = colorStack.back().color; colorStack.pop_back(); }
      handled = true;
    } else if (nameValue("size", value)) {
      if (ParseSize(value, next.sizeAbsolute, next.sizeScale)) {
        flush();
        sizeStack.push_back(cur);
        cur.sizeAbsolute = next.sizeAbsolute;
        cur.sizeScale = next.sizeScale;
        handled = true;
      }
    } else if (body == "/size") {
      flush();
      if (!sizeStack.empty()) { cur.sizeAbsolute = sizeStack.back().sizeAbsolute; cur.sizeScale = sizeStack.back().sizeScale; sizeStack.pop_back(); }
      handled = true;
    } else if (nameValue("link", value)) {
      flush();
      linkStack.push_back(cur);
      Link l;
      l.id = std::string(Unquote(value));
      // The flush above has brought plainCharacters up to date. In "Go <link=a>home</link>" the
      // link starts at character 3 and gets length 4.
      l.firstCharacter = plainCharacters;
      out.links.push_back(l);
      cur.link = static_cast<int>(out.links.size()) - 1;
      handled = true;
    } else if (body == "/link") {
      flush();
      if (!linkStack.empty()) { cur.link = linkStack.back().link; linkStack.pop_back(); }
      handled = true;
    }
    if (handled) {
      i = close + 1;
    } else {
      // An unknown or malformed tag goes into the text whole, brackets included; the check above
      // ensures that it holds no other '<'.
      pending.append(m.substr(i, close - i + 1));
      i = close + 1;
    }
  }
  flush();
  // The lengths wait for the last flush, since a link left open collects text up to the end.
  for (auto& l : out.links) l.length = CountChars(l.text);
  return out;
}

}  // namespace richtext

}  // namespace eng
