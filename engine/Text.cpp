#include "engine/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/TextInternal.h"
#include "engine/Utf8.h"

namespace eng {

// ---- UTF-8 ----
namespace {

int CountChars(std::string_view s) { return static_cast<int>(utf8::Length(s)); }

}  // namespace

// ---- Rich text ----
namespace richtext {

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
      const std::uint32_t r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
      out = Color::FromBytes(static_cast<std::uint8_t>(r * 17), static_cast<std::uint8_t>(g * 17), static_cast<std::uint8_t>(b * 17));
    } else if (hex.size() == 6) {
      out = Color::Hex(value);
    } else {
      out = Color::Hex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
    }
    return true;
  }
  static const std::map<std::string_view, std::uint32_t> named = {
      {"black", 0x000000}, {"blue", 0x0000FF},   {"green", 0x00FF00},  {"orange", 0xFFA500},
      {"purple", 0xA020F0}, {"red", 0xFF0000},   {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
  };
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
  std::vector<State> colorStack, boldStack, sizeStack, linkStack;
  std::string pending;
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
    out.spans.push_back(std::move(s));
  };

  size_t i = 0;
  while (i < m.size()) {
    if (m[i] != '<') {
      pending.push_back(m[i++]);
      continue;
    }
    const size_t close = m.find('>', i + 1);
    const size_t nextOpen = m.find('<', i + 1);
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      pending.push_back(m[i++]);
      continue;
    }
    const std::string_view body = m.substr(i + 1, close - i - 1);
    bool handled = false;
    auto nameValue = [&](std::string_view name, std::string_view& value) {
      if (body.size() > name.size() + 1 && body.substr(0, name.size()) == name && body[name.size()] == '=') {
        value = body.substr(name.size() + 1);
        // Some texts write an opening tag as <color="green"/>; readers take it as <color="green">.
        if (value.size() > 1 && value.back() == '/') value.remove_suffix(1);
        return true;
      }
      return false;
    };
    std::string_view value;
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
      l.firstCharacter = CountChars(out.plain);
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
      pending.append(m.substr(i, close - i + 1));
      i = close + 1;
    }
  }
  flush();
  for (auto& l : out.links) l.length = CountChars(l.text);
  return out;
}

}  // namespace richtext

// ---- Fonts ----
namespace textinternal {
namespace {

constexpr int kLayoutPx = 64;  // measuring size: widths scale linearly with hinting off

const std::string& FontFile() {
  static const std::string file = [] {
    for (const char* f : {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                          "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
      std::error_code ec;
      if (std::filesystem::exists(f, ec)) return std::string(f);
    }
    log::Error("No font with Greek letters found (install fonts-comfortaa)");
    return std::string();
  }();
  return file;
}

}  // namespace

_TTF_Font* Font(bool bold, int px) {
  static std::map<std::pair<bool, int>, TTF_Font*> fonts;
  px = std::clamp(px, 1, 1024);
  auto key = std::make_pair(bold, px);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::Error("The text system cannot start: " + std::string(TTF_GetError()));
    fonts[key] = nullptr;
    return nullptr;
  }
  TTF_Font* f = FontFile().empty() ? nullptr : TTF_OpenFont(FontFile().c_str(), px);
  if (!f && !FontFile().empty()) log::Error("Font " + FontFile() + " cannot be opened: " + TTF_GetError());
  if (f) {
    TTF_SetFontHinting(f, TTF_HINTING_NONE);
    TTF_SetFontKerning(f, 1);
    TTF_SetFontScriptName(f, "Grek");
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  }
  fonts[key] = f;
  return f;
}

float Advance(const std::string& s, bool bold, float size) {
  if (s.empty()) return 0;
  static std::unordered_map<std::string, int> cache;
  std::string key = s;
  key.push_back(bold ? '\1' : '\0');
  int w = 0;
  if (auto it = cache.find(key); it != cache.end()) {
    w = it->second;
  } else {
    TTF_Font* f = Font(bold, kLayoutPx);
    int h = 0;
    if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = static_cast<int>(CountChars(s) * kLayoutPx / 2);
    if (cache.size() > 20000) cache.clear();
    cache.emplace(std::move(key), w);
  }
  return static_cast<float>(w) * size / kLayoutPx;
}

Metrics VerticalMetrics(float size) {
  TTF_Font* f = Font(false, kLayoutPx);
  const float k = size / kLayoutPx;
  if (!f) return {0.8f * size, -0.2f * size, 1.2f * size};
  return {static_cast<float>(TTF_FontAscent(f)) * k, static_cast<float>(TTF_FontDescent(f)) * k,
          static_cast<float>(TTF_FontLineSkip(f)) * k};
}

}  // namespace textinternal

// ---- Layout ----

struct TextBlock::Layout {
  richtext::Parsed parsed;
  std::vector<CharacterInfo> chars;
  std::vector<int> charSpan;     // span of each character
  std::vector<float> charSize;   // font size of each character
  std::vector<Vec2> charOrigin;  // baseline-left of each character
  int lines = 0;
  Rect bounds{};
};

TextBlock::TextBlock() = default;
TextBlock::~TextBlock() = default;

void TextBlock::Invalidate() {
  layout_.reset();
  ++version_;
}
void TextBlock::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  charColors_.clear();
  Invalidate();
}
void TextBlock::SetFontSize(float s) { if (s != fontSize_) { fontSize_ = s; Invalidate(); } }
void TextBlock::SetAlignment(TextAlign a) { if (a != align_) { align_ = a; Invalidate(); } }
void TextBlock::SetWordWrapping(bool w) { if (w != wrap_) { wrap_ = w; Invalidate(); } }
void TextBlock::SetBold(bool b) { if (b != bold_) { bold_ = b; Invalidate(); } }
void TextBlock::SetLineSpacing(float s) { if (s != lineSpacing_) { lineSpacing_ = s; Invalidate(); } }
void TextBlock::SetRectSize(Vec2 s) { if (s != rectSize_) { rectSize_ = s; Invalidate(); } }
void TextBlock::SetPivot(Vec2 p) { if (p != pivot_) { pivot_ = p; Invalidate(); } }

const TextBlock::Layout& TextBlock::GetLayout() const {
  if (layout_) return *layout_;
  auto L = std::make_unique<Layout>();
  L->parsed = richtext::Parse(text_);
  const auto& spans = L->parsed.spans;

  // Characters with their style.
  struct Ch {
    char32_t cp;
    int span;
    float size;
    bool bold;
    std::string utf8;
  };
  std::vector<Ch> chars;
  for (size_t si = 0; si < spans.size(); ++si) {
    const auto& sp = spans[si];
    const float size = sp.sizeAbsolute > 0 ? sp.sizeAbsolute : fontSize_ * sp.sizeScale;
    for (char32_t cp : utf8::Decode(sp.text)) {
      Ch c{cp, static_cast<int>(si), size, sp.bold || bold_, {}};
      utf8::Append(c.utf8, cp);
      chars.push_back(std::move(c));
    }
  }
  const size_t n = chars.size();
  std::vector<float> x(n, 0), adv(n, 0);
  std::vector<int> lineOf(n, 0);

  // Width of a same-style piece [a, b) and each character's offset inside it.
  auto measurePiece = [&](size_t a, size_t b, float startX) {
    std::string s;
    float prev = 0;
    for (size_t k = a; k < b; ++k) {
      s += chars[k].utf8;
      const float w = textinternal::Advance(s, chars[k].bold, chars[k].size);
      x[k] = startX + prev;
      adv[k] = w - prev;
      prev = w;
    }
    return prev;
  };
  auto sameStyle = [&](size_t a, size_t b) { return chars[a].size == chars[b].size && chars[a].bold == chars[b].bold; };

  // Break into lines greedily by words; a word wider than the line is split between characters.
  const float maxW = (wrap_ && rectSize_.x > 0) ? rectSize_.x : 0;
  std::vector<std::pair<size_t, size_t>> lineRanges;  // [start, end) character ranges
  std::vector<float> lineWidth;
  size_t lineStart = 0;
  float penX = 0;
  int line = 0;
  size_t i = 0;
  auto endLine = [&](size_t end) {
    lineRanges.push_back({lineStart, end});
    lineWidth.push_back(penX);
    ++line;
    penX = 0;
  };
  while (i < n) {
    if (chars[i].cp == '\n') {
      lineOf[i] = line;
      x[i] = penX;
      adv[i] = 0;
      endLine(i);
      lineStart = ++i;
      continue;
    }
    // A word (non-space run) or a single space.
    size_t j = i;
    if (chars[i].cp == ' ') {
      j = i + 1;
    } else {
      while (j < n && chars[j].cp != ' ' && chars[j].cp != '\n') ++j;
    }
    // Measure [i, j) in same-style pieces.
    float w = 0;
    for (size_t a = i; a < j;) {
      size_t b = a + 1;
      while (b < j && sameStyle(a, b)) ++b;
      w += measurePiece(a, b, penX + w);
      a = b;
    }
    const bool isSpace = chars[i].cp == ' ';
    if (maxW > 0 && !isSpace && penX > 0 && penX + w > maxW + 1e-3f) {
      // Wrap before this word; drop trailing spaces of the line from its width.
      size_t end = i;
      float trimmed = penX;
      while (end > lineStart && chars[end - 1].cp == ' ') trimmed -= adv[--end];
      penX = trimmed;
      endLine(i);
      lineStart = i;
      continue;  // measure again at the line start
    }
    if (maxW > 0 && !isSpace && penX == 0 && w > maxW + 1e-3f && j - i > 1) {
      // Split a word that alone is too wide.
      size_t k = i + 1;
      while (k < j && x[k] + adv[k] - x[i] <= maxW + 1e-3f) ++k;
      for (size_t q = i; q < k; ++q) lineOf[q] = line;
      penX = x[k - 1] + adv[k - 1] - x[i];
      endLine(k);
      lineStart = k;
      i = k;
      continue;
    }
    for (size_t q = i; q < j; ++q) lineOf[q] = line;
    penX += w;
    i = j;
  }
  {
    float trimmed = penX;
    size_t end = n;
    while (end > lineStart && chars[end - 1].cp == ' ' && maxW > 0) trimmed -= adv[--end];
    penX = trimmed;
    endLine(n);
  }
  L->lines = line;

  // Vertical metrics per line from the largest character on it (the base size for empty lines).
  const int lineCount = static_cast<int>(lineRanges.size());
  std::vector<float> ascent(static_cast<size_t>(lineCount)), descent(static_cast<size_t>(lineCount)),
      skip(static_cast<size_t>(lineCount));
  for (int l = 0; l < lineCount; ++l) {
    float size = 0;
    for (size_t k = lineRanges[static_cast<size_t>(l)].first; k < lineRanges[static_cast<size_t>(l)].second; ++k)
      size = std::max(size, chars[k].size);
    if (size == 0) size = fontSize_;
    const auto m = textinternal::VerticalMetrics(size);
    ascent[static_cast<size_t>(l)] = m.ascent;
    descent[static_cast<size_t>(l)] = m.descent;
    skip[static_cast<size_t>(l)] = m.lineSkip + lineSpacing_ * size;
  }
  float totalH = 0;
  for (int l = 0; l < lineCount; ++l)
    totalH += (l + 1 < lineCount) ? skip[static_cast<size_t>(l)] : ascent[static_cast<size_t>(l)] - descent[static_cast<size_t>(l)];

  // Box and alignment.
  const int a = static_cast<int>(align_);
  const float ax = static_cast<float>(a % 3) / 2.0f;         // 0 left, 0.5 centre, 1 right
  const float ay = 1.0f - static_cast<float>(a / 3) / 2.0f;  // 1 top, 0.5 middle, 0 bottom
  const float boxX = -pivot_.x * rectSize_.x, boxY = -pivot_.y * rectSize_.y;
  // With no box height the text hangs from, centres on, or stands on the origin.
  const float textTop =
      rectSize_.y > 0 ? boxY + rectSize_.y - (rectSize_.y - totalH) * (1 - ay) : totalH * (1 - ay);
  float baseline = lineCount > 0 ? textTop - ascent[0] : textTop;

  L->chars.resize(n);
  L->charSpan.resize(n);
  L->charSize.resize(n);
  L->charOrigin.resize(n);
  Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (int l = 0; l < lineCount; ++l) {
    const auto [s, e] = lineRanges[static_cast<size_t>(l)];
    const float w = lineWidth[static_cast<size_t>(l)];
    const float lineLeft = rectSize_.x > 0 ? boxX + (rectSize_.x - w) * ax : -w * ax;
    const float x0 = (s < n && s < e) ? x[s] : 0;
    for (size_t k = s; k < e; ++k) {
      CharacterInfo& ci = L->chars[k];
      const auto m = textinternal::VerticalMetrics(chars[k].size);
      const float cx = lineLeft + x[k] - x0;
      ci.character = chars[k].cp;
      ci.rect = {cx, baseline + m.descent, adv[k], m.ascent - m.descent};
      ci.line = l;
      ci.visible = chars[k].cp != ' ' && chars[k].cp != '\n' && chars[k].cp != '\t';
      ci.link = spans[static_cast<size_t>(chars[k].span)].link;
      L->charSpan[k] = chars[k].span;
      L->charSize[k] = chars[k].size;
      L->charOrigin[k] = {cx, baseline};
    }
    // The line's extent counts for the bounds (trailing spaces excluded by the width).
    if (e > s || lineCount == 1) {
      mn = {std::min(mn.x, lineLeft), std::min(mn.y, baseline + descent[static_cast<size_t>(l)])};
      mx = {std::max(mx.x, lineLeft + w), std::max(mx.y, baseline + ascent[static_cast<size_t>(l)])};
    }
    if (l + 1 < lineCount) baseline -= skip[static_cast<size_t>(l)];
  }
  // Characters on no line (a line break at the very end) keep a zero box.
  for (size_t k = 0; k < n; ++k)
    if (chars[k].cp == '\n') L->chars[k].character = '\n';
  if (mn.x > mx.x) L->bounds = {};
  else L->bounds = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
  layout_ = std::move(L);
  return *layout_;
}

Rect TextBlock::Bounds() const { return GetLayout().bounds; }
int TextBlock::CharacterCount() const { return static_cast<int>(GetLayout().chars.size()); }
const CharacterInfo& TextBlock::Character(int i) const { return GetLayout().chars.at(static_cast<size_t>(i)); }
int TextBlock::LineCount() const { return GetLayout().lines; }
const std::vector<richtext::Link>& TextBlock::Links() const { return GetLayout().parsed.links; }

int TextBlock::FindLinkAt(Vec2 p) const {
  const Layout& L = GetLayout();
  for (const auto& c : L.chars)
    if (c.link >= 0 && c.rect.Contains(p)) return c.link;
  return -1;
}

void TextBlock::SetCharacterColor(int i, Color c) {
  const int n = CharacterCount();
  if (i < 0 || i >= n) return;
  if (charColors_.size() != static_cast<size_t>(n)) charColors_.assign(static_cast<size_t>(n), Color(0, 0, 0, -1));
  charColors_[static_cast<size_t>(i)] = c;
  ++version_;
}

Color TextBlock::CharacterColor(int i, Color base) const {
  if (i >= 0 && static_cast<size_t>(i) < charColors_.size() && charColors_[static_cast<size_t>(i)].a >= 0)
    return charColors_[static_cast<size_t>(i)];
  const Layout& L = GetLayout();
  if (i < 0 || static_cast<size_t>(i) >= L.chars.size()) return base;
  const auto& sp = L.parsed.spans[static_cast<size_t>(L.charSpan[static_cast<size_t>(i)])];
  return sp.hasColor ? Color(sp.color.r, sp.color.g, sp.color.b, sp.color.a * base.a) : base;
}

void TextBlock::ClearCharacterColors() {
  if (charColors_.empty()) return;
  charColors_.clear();
  ++version_;
}

std::vector<TextBlock::Run> TextBlock::Runs(Color base) const {
  const Layout& L = GetLayout();
  std::vector<Run> out;
  const size_t n = L.chars.size();
  for (size_t k = 0; k < n;) {
    if (!L.chars[k].visible) { ++k; continue; }
    const Color c = CharacterColor(static_cast<int>(k), base);
    const auto& sp = L.parsed.spans[static_cast<size_t>(L.charSpan[k])];
    Run r;
    r.origin = L.charOrigin[k];
    r.size = L.charSize[k];
    r.bold = sp.bold || bold_;
    r.hasColor = true;
    r.color = c;
    r.firstCharacter = static_cast<int>(k);
    size_t j = k;
    while (j < n && L.chars[j].line == L.chars[k].line && L.charSize[j] == r.size &&
           (L.parsed.spans[static_cast<size_t>(L.charSpan[j])].bold || bold_) == r.bold &&
           L.chars[j].character != '\n' && CharacterColor(static_cast<int>(j), base) == c) {
      utf8::Append(r.text, L.chars[j].character);
      ++j;
    }
    // Trailing spaces draw nothing.
    while (!r.text.empty() && r.text.back() == ' ') r.text.pop_back();
    r.length = static_cast<int>(j - k);
    out.push_back(std::move(r));
    k = j;
  }
  return out;
}

}  // namespace eng
