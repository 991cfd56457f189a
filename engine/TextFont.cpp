// The game's font: one SDL_ttf font object per style and pixel size, and the measures layout takes from it.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/TextInternal.h"
#include "engine/Utf8.h"

namespace eng {

namespace textinternal {
namespace {

constexpr int kLayoutPx = 64;    // size of the vertical metrics
constexpr int kMeasurePx = 512;  // measuring size: widths scale linearly with hinting off, and at this
                                 // size the sum of rounded pieces stays within a hair of the whole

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

std::map<std::pair<bool, int>, TTF_Font*>& Fonts() {
  static std::map<std::pair<bool, int>, TTF_Font*> fonts;
  return fonts;
}

}  // namespace

_TTF_Font* Font(bool bold, int px) {
  auto& fonts = Fonts();
  px = std::clamp(px, 1, 1024);
  auto key = std::make_pair(bold, px);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::Error("The text system cannot start: " + std::string(TTF_GetError()));
    fonts[key] = nullptr;
    return nullptr;
  }
  // A process that ends without the engine's teardown (a test run, a tool) closes them on its way out.
  static const bool closedAtExit = std::atexit(CloseFonts) == 0;
  (void)closedAtExit;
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

void CloseFonts() {
  for (auto& [key, font] : Fonts())
    if (font) TTF_CloseFont(font);
  Fonts().clear();
  if (TTF_WasInit()) TTF_Quit();
}

int OpenFonts() {
  return static_cast<int>(std::count_if(Fonts().begin(), Fonts().end(), [](const auto& f) { return f.second; }));
}

}  // namespace textinternal

bool FontHasGlyph(char32_t character) {
  _TTF_Font* f = textinternal::Font(false, textinternal::kLayoutPx);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(character)) != 0;
}

namespace textinternal {

namespace {

// Width of a string at the measuring size, in pixels of that size.
int MeasuredWidth(const std::string& s, bool bold) {
  TTF_Font* f = Font(bold, kMeasurePx);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = static_cast<int>(utf8::Length(s)) * kMeasurePx / 2;
  return w;
}

// Measured widths of single characters and of pairs, kept for the whole run: a text is a few
// dozen different letters, so after its first layout every character costs two look-ups.
struct Measures {
  std::unordered_map<std::uint64_t, int> single, pair;
};
Measures& Cache() {
  static Measures m;
  return m;
}

std::uint64_t Key(char32_t a, char32_t b, bool bold) {
  return (static_cast<std::uint64_t>(a) << 22) | (static_cast<std::uint64_t>(b) << 1) | (bold ? 1u : 0u);
}

int Single(char32_t cp, bool bold) {
  auto& single = Cache().single;
  const std::uint64_t key = Key(cp, 0, bold);
  if (auto it = single.find(key); it != single.end()) return it->second;
  std::string s;
  utf8::Append(s, cp);
  if (single.size() > 65536) single.clear();  // a text of every character there is: bound the memory
  return single[key] = MeasuredWidth(s, bold);
}

}  // namespace

float Width(const std::string& s, bool bold, float size) {
  if (s.empty()) return 0;
  return static_cast<float>(MeasuredWidth(s, bold)) * size / kMeasurePx;
}

float CharacterWidth(char32_t cp, bool bold, float size) {
  return static_cast<float>(Single(cp, bold)) * size / kMeasurePx;
}

float Kerning(char32_t a, char32_t b, bool bold, float size) {
  auto& pair = Cache().pair;
  const std::uint64_t key = Key(a, b, bold);
  auto it = pair.find(key);
  if (it == pair.end()) {
    std::string s;
    utf8::Append(s, a);
    utf8::Append(s, b);
    const int k = MeasuredWidth(s, bold) - Single(a, bold) - Single(b, bold);
    if (pair.size() > 65536) pair.clear();
    it = pair.emplace(key, k).first;
  }
  return static_cast<float>(it->second) * size / kMeasurePx;
}

Metrics VerticalMetrics(float size) {
  TTF_Font* f = Font(false, kLayoutPx);
  const float k = size / kLayoutPx;
  if (!f) return {0.8f * size, -0.2f * size, 1.2f * size};
  return {static_cast<float>(TTF_FontAscent(f)) * k, static_cast<float>(TTF_FontDescent(f)) * k,
          static_cast<float>(TTF_FontLineSkip(f)) * k};
}

}  // namespace textinternal

}  // namespace eng
