/*
 * Works out the size, pivot and border of an image from its path and caches them as a Sprite.
 * Sprites::Get loads the file, reads the art list of its top folder when that folder is first
 * used, merges the sources of metadata and offers the result to the display, if there is one.
 * Reading a list also queues its entries, and Update feeds that queue back through Get over
 * several frames. Warming therefore starts only after some Get has succeeded in loading a file
 * from a listed folder.
 */
#include "engine/Sprite.h"

#include <SDL_image.h>

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "engine/Fail.h"
#include "engine/Graphics.h"
#include "engine/Log.h"

namespace eng {

Sprite::Sprite(std::string path, std::string file, Vec2 pixelSize, SpriteMeta meta)
    : path_(std::move(path)), file_(std::move(file)), pixelSize_(pixelSize), meta_(meta) {}

// A 200x100 pixel sprite at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}.
Rect Sprite::LocalRect() const {
  const Vec2 s = Size();
  return {-meta_.pivot.x * s.x, -meta_.pivot.y * s.y, s.x, s.y};
}

namespace {

// The value of attribute name inside the first <svg ...> tag; empty when absent.
std::string SvgAttribute(const std::string& tag, std::string_view name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string::npos) {
    // Whitespace must come before the name, so a search for "width" does not stop at
    // "stroke-width".
    const bool boundary = pos == 0 || tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' ||
                          tag[pos - 1] == '\r';
    size_t eq = pos + name.size();
    while (eq < tag.size() && tag[eq] == ' ') ++eq;
    if (boundary && eq < tag.size() && tag[eq] == '=') {
      size_t q = eq + 1;
      while (q < tag.size() && tag[q] == ' ') ++q;
      if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
        const size_t end = tag.find(tag[q], q + 1);
        if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
      }
      return {};
    }
    pos += name.size();
  }
  return {};
}

// Commas count as spaces, so "18, 0, 18, 0" and "18 0 18 0" read alike. Reading ends at the first
// thing that is not a number, and a lone "-" gives an empty list, which callers take as not set.
std::vector<float> Numbers(const std::string& s) {
  std::vector<float> out;
  std::string cleaned = s;
  for (char& c : cleaned)
    if (c == ',') c = ' ';
  std::istringstream in(cleaned);
  float v;
  while (in >> v) out.push_back(v);
  return out;
}

// Size and optional pivot/border of an SVG, read from its root element.
bool ReadSvgHeader(const std::string& text, Vec2& size, SpriteMeta& meta, bool& hasPivot, bool& hasBorder,
                   std::string& error) {
  const size_t start = text.find("<svg");
  if (start == std::string::npos) {
    error = "no <svg> element";
    return false;
  }
  const size_t end = text.find('>', start);
  if (end == std::string::npos) {
    error = "unterminated <svg> element";
    return false;
  }
  const std::string tag = text.substr(start, end - start);
  auto w = Numbers(SvgAttribute(tag, "width"));
  auto h = Numbers(SvgAttribute(tag, "height"));
  // If either side is missing, both come from the viewBox: "0 0 64 40" gives 64 by 40.
  if (w.empty() || h.empty()) {
    auto vb = Numbers(SvgAttribute(tag, "viewBox"));
    if (vb.size() == 4) {
      w = {vb[2]};
      h = {vb[3]};
    }
  }
  // Written as !(x > 0) rather than x <= 0 so that a NaN is refused too.
  if (w.empty() || h.empty() || !(w[0] > 0) || !(h[0] > 0) || w[0] > 16384 || h[0] > 16384) {
    error = "no usable width and height";
    return false;
  }
  size = {w[0], h[0]};
  if (auto p = Numbers(SvgAttribute(tag, "data-pivot")); p.size() == 2) {
    // The attribute measures y downwards from the top, the sprite upwards from the bottom: "0
    // 0.25" becomes (0, 0.75).
    meta.pivot = {p[0], 1 - p[1]};
    hasPivot = true;
  }
  if (auto b = Numbers(SvgAttribute(tag, "data-border")); b.size() == 4) {
    meta.border = {b[0], b[1], b[2], b[3]};
    hasBorder = true;
  }
  return true;
}

// Rows of an art list: | `Dir/name.svg` | WxH | l, t, r, b or - | px, py | ...
void ReadArtList(const std::string& text, const std::string& folder, std::unordered_map<std::string, SpriteMeta>& out,
                 std::vector<std::string>& order) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Only rows whose first cell opens with a backtick hold a picture; this skips headings,
    // separator rows and prose.
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    size_t pos = 1;
    while (pos < line.size()) {
      const size_t bar = line.find('|', pos);
      if (bar == std::string::npos) break;
      std::string cell = line.substr(pos, bar - pos);
      const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      cells.push_back(a == std::string::npos ? std::string() : cell.substr(a, b - a + 1));
      pos = bar + 1;
    }
    if (cells.size() < 4 || cells[0].size() < 3) continue;
    // Drops the backticks and then the extension: `Wheel/line.svg` in folder "Art/" is stored as
    // "Art/Wheel/line".
    std::string name = cells[0].substr(1, cells[0].size() - 2);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    SpriteMeta m;
    if (auto b = Numbers(cells[2]); b.size() == 4) m.border = {b[0], b[1], b[2], b[3]};
    if (auto p = Numbers(cells[3]); p.size() == 2) m.pivot = {p[0], 1 - p[1]};
    // A repeated name takes the later row's values but keeps its first place in the order, so it
    // is queued once.
    if (out.emplace(folder + name, m).second) order.push_back(folder + name);
    else out[folder + name] = m;
  }
}

}  // namespace

Sprites::Sprites(Scene& scene) : scene_(scene) {}

void Sprites::Update() {
  if (warmed_ >= listedOrder_.size()) return;
  auto* display = scene_.FindService<Display>();
  // warmed_ does not move here, so the queue waits until a suitable display exists.
  if (!display || !display->Get() || !display->Get()->RasterisesAside()) return;
  // A few a frame: each costs a small file read here, the rasterising is done aside.
  for (int i = 0; i < 4 && warmed_ < listedOrder_.size(); ++i) Get(listedOrder_[warmed_++]);
}

SpriteRef Sprites::Get(std::string_view path) {
  std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  LoadResult r = scene_.GetResources().Load(path);
  // A failure is not cached, so a later Get tries the file again.
  QV_FAIL_IF(!r.ok, nullptr, "Sprite " + key + " cannot be loaded: " + r.error);
  // The art list of the sprite's top folder ("Art/README.md" for "Art/...").
  const std::string folder = key.substr(0, key.find('/') + 1);
  if (!folder.empty() && !listsRead_[folder]) {
    // Marked before loading, so a folder without a README is not tried again for each sprite.
    listsRead_[folder] = true;
    if (auto list = scene_.GetResources().Load(folder + "README.md"); list.ok)
      ReadArtList(list.data, folder, listed_, listedOrder_);
  }
  std::string bare = key;
  // The dot must come after the last slash, or a dot in a folder name would cut the path short.
  if (const size_t dot = bare.rfind('.'); dot != std::string::npos && dot > bare.rfind('/')) bare.resize(dot);
  SpriteMeta meta;
  if (auto it = listed_.find(bare); it != listed_.end()) meta = it->second;
  auto def = defined_.find(key);
  if (def != defined_.end()) meta = def->second;
  Vec2 size;
  const std::string ext = r.file.extension().string();
  if (ext == ".svg") {
    bool hasPivot = false, hasBorder = false;
    SpriteMeta fromFile = meta;
    std::string error;
    QV_FAIL_IF(!ReadSvgHeader(r.data, size, fromFile, hasPivot, hasBorder, error), nullptr,
               "Sprite " + key + " is damaged: " + error);
    // A Define wins over the file as a whole; otherwise the file's pivot and border each replace
    // the listed value separately.
    if (def == defined_.end()) {
      if (hasPivot) meta.pivot = fromFile.pivot;
      if (hasBorder) meta.border = fromFile.border;
    }
  } else {
    // The picture is decoded only to learn its size. The 1 passed to IMG_Load_RW makes it close
    // rw, even when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(r.data.data(), static_cast<int>(r.data.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    QV_FAIL_IF(!s, nullptr, "Sprite " + key + " is damaged: " + std::string(IMG_GetError()));
    size = {static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
  }
  auto sprite = std::make_shared<const Sprite>(key, r.file.string(), size, meta);
  cache_[key] = sprite;
  if (auto* display = scene_.FindService<Display>(); display && display->Get()) display->Get()->Prefetch(*sprite);
  return sprite;
}

void Sprites::Define(std::string_view path, SpriteMeta meta) {
  std::string key(path);
  defined_[key] = meta;
  // Swaps in a new object instead of changing the shared one: whoever already holds the old
  // SpriteRef keeps the old pivot and border until calling Get again.
  if (auto it = cache_.find(key); it != cache_.end())
    it->second = std::make_shared<const Sprite>(key, it->second->File(), it->second->PixelSize(), meta);
}

SpriteRef Sprites::White() {
  // Built on the first call and shared by every scene.
  static const SpriteRef white = [] {
    SpriteMeta m;
    m.border = {2, 2, 2, 2};
    return std::make_shared<const Sprite>("White", "", Vec2{8, 8}, m);
  }();
  return white;
}

}  // namespace eng
