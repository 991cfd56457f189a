#include "engine/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "engine/Fail.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextInternal.h"
#include "engine/TextRenderer.h"
#include "engine/Threads.h"
#include "engine/UI.h"

namespace eng {

// Outside the image the answer is a clear colour instead of a read past the buffer. Rows are
// packed without padding, three bytes a pixel: x = 2, y = 1 at width 10 starts at byte 36.
Color PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return Color::FromBytes(rgb[i], rgb[i + 1], rgb[i + 2]);
}

namespace {

// Clamped before scaling, since a value above 1 would wrap around in a Uint8; 0.5 rounds to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

struct Tex {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  int lastUsed = 0;
  int frames = 1;  // frames it was drawn in
};

using SpriteKey = std::tuple<std::string, int, int>;  // (file, width, height); 0 x 0: a bitmap's own size

bool IsSvg(const std::string& f) { return f.size() > 4 && f.compare(f.size() - 4, 4, ".svg") == 0; }

// The picture in a file, an SVG drawn at w x h. Null with the reason in error.
SDL_Surface* LoadPicture(const SpriteKey& key, std::string& error) {
  const auto& [f, w, h] = key;
  SDL_Surface* s = nullptr;
  SDL_RWops* rw = SDL_RWFromFile(f.c_str(), "rb");
  if (rw) {
    s = IsSvg(f) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
  }
  if (!s) error = IMG_GetError();
  return s;
}

// Rasterises pictures on worker threads, so a frame needs not wait for a big SVG. The main loop
// queues, withdraws what it would rather do itself at once, and takes the finished surfaces.
class Rasteriser {
 public:
  explicit Rasteriser(int threads) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~Rasteriser() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
    for (auto& d : done_)
      if (d.surface) SDL_FreeSurface(d.surface);
  }
  Rasteriser(const Rasteriser&) = delete;
  Rasteriser& operator=(const Rasteriser&) = delete;

  struct Done {
    SpriteKey key;
    SDL_Surface* surface = nullptr;
    std::string error;
  };

  // Queued once: a key already waiting, being drawn or done is left alone.
  void Queue(const SpriteKey& key) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (std::find(queue_.begin(), queue_.end(), key) != queue_.end() ||
          std::find(running_.begin(), running_.end(), key) != running_.end() ||
          std::any_of(done_.begin(), done_.end(), [&](const Done& d) { return d.key == key; }))
        return;
      queue_.push_back(key);
    }
    wake_.notify_one();
  }
  // Takes a key back from the queue; false when it is not waiting there (started, done or never queued).
  bool Withdraw(const SpriteKey& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find(queue_.begin(), queue_.end(), key);
    if (it == queue_.end()) return false;
    queue_.erase(it);
    return true;
  }
  std::vector<Done> TakeDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(done_, {});
  }
  // Blocks until nothing is queued or being drawn (tests and benchmarks only).
  void WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && running_.empty(); });
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      SpriteKey key = std::move(queue_.front());
      queue_.pop_front();
      running_.push_back(key);
      lock.unlock();
      Done d{key, nullptr, {}};
      d.surface = LoadPicture(key, d.error);
      lock.lock();
      running_.erase(std::find(running_.begin(), running_.end(), key));
      done_.push_back(std::move(d));
      if (queue_.empty() && running_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<SpriteKey> queue_;
  std::vector<SpriteKey> running_;
  std::vector<Done> done_;
  std::vector<std::thread> workers_;
  bool stop_ = false;
};

// Workers for a window's pictures: a few, leaving the other cores to the game and the desktop.
// None in a build without threads: every picture is drawn in place there.
int RasterWorkers() {
  if constexpr (!kThreads) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u));
}

// A quad's corners: local rect mapped through an affine into SDL pixels (y down).
struct Quad {
  SDL_FPoint p[4];  // bottom-left, bottom-right, top-right, top-left in local terms
};

}  // namespace

struct Graphics::Impl {
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // software target
  SDL_Texture* target = nullptr;   // accelerated target
  bool software = false;
  int width = 0, height = 0;
  Viewport viewport;  // where Present puts the frame in the window; empty: all of it
  Color bars;         // the window outside the viewport
  int frame = 0;
  Stats stats;
  std::map<SpriteKey, Tex> sprites;
  std::map<SpriteKey, bool> nearest;                         // rasterisations off the main loop that are sliced
  std::unique_ptr<Rasteriser> rasteriser;                    // a window's; headless draws everything in place, exactly
  std::unordered_map<std::string, Tex> texts;                // (text, bold, px) -> white text texture
  Tex white, dot;
  Scene* attached = nullptr;
  // What a frame shows, in brief: each picture's identity, corners in pixels and colour. A window
  // compares the scene's marks with those of the frame it last drew and draws only when they differ.
  struct PictureMark {
    const void* id = nullptr;
    std::uint64_t detail = 0;
    Vec2 corners[3];
    std::uint32_t colour = 0;
  };
  std::vector<PictureMark> marks, shownMarks;
  bool recording = false;
  bool ownsWindow = false;
  bool inSlices = false;
  bool loggedTextFailure = false;

  ~Impl() {
    rasteriser.reset();
    for (auto& [k, t] : sprites)
      if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : texts)
      if (t.tex) SDL_DestroyTexture(t.tex);
    if (white.tex) SDL_DestroyTexture(white.tex);
    if (dot.tex) SDL_DestroyTexture(dot.tex);
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (ownsWindow && window) SDL_DestroyWindow(window);
  }

  bool Resize(int w, int h) {
    if (w == width && h == height && (surface || target)) return true;
    width = w;
    height = h;
    if (software) {
      for (auto& [k, t] : sprites)
        if (t.tex) SDL_DestroyTexture(t.tex);
      for (auto& [k, t] : texts)
        if (t.tex) SDL_DestroyTexture(t.tex);
      sprites.clear();
      texts.clear();
      if (white.tex) SDL_DestroyTexture(white.tex);
      if (dot.tex) SDL_DestroyTexture(dot.tex);
      white = dot = {};
      if (renderer) SDL_DestroyRenderer(renderer);
      if (surface) SDL_FreeSurface(surface);
      surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);  // no alpha: faster blending
      renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
      QV_FAIL_IF(!renderer, false, std::string("The off-screen renderer cannot be made: ") + SDL_GetError());
    } else {
      if (target) SDL_DestroyTexture(target);
      target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      QV_FAIL_IF(!target, false, std::string("The frame target cannot be made: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
  }

  // Takes ownership of the surface and frees it even if the upload fails. A null surface gives an
  // empty Tex, so a failed load can be passed straight in.
  Tex MakeFromSurface(SDL_Surface* s) {
    Tex t;
    if (!s) return t;
    t.tex = SDL_CreateTextureFromSurface(renderer, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (t.tex) {
      SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
      ++stats.textureUploads;
    }
    return t;
  }

  // Made on first use and tinted through the colour modulation, so one small texture serves for
  // rectangles of any colour.
  Tex& White() {
    if (!white.tex) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
      if (s) SDL_FillRect(s, nullptr, 0xFFFFFFFF);
      white = MakeFromSurface(s);
      if (white.tex) SDL_SetTextureScaleMode(white.tex, SDL_ScaleModeNearest);
    }
    return white;
  }

  Tex& Dot() {
    if (!dot.tex) {
      const int n = 32;
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < n; ++y)
          for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque out to 0.6 of the radius, then a linear fade: d = 0.8 gives 0.5 and d = 1
            // gives 0.
            const float a = Clamp01((1 - d) * 2.5f);
            // The row step comes from pitch because SDL may pad rows. Clear pixels stay white too,
            // so filtering at the rim does not darken it.
            px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(Byte(a)) << 24) | 0xFFFFFF;
          }
      }
      dot = MakeFromSurface(s);
    }
    return dot;
  }

  // The sprite rasterised at w x h pixels (SVGs are drawn at that size, so they stay sharp). A window
  // draws a picture new at this size from another size of it while a worker rasterises this one.
  Tex* SpriteTexture(const Sprite& sp, int w, int h) {
    if (sp.File().empty()) return &White();
    const std::string& f = sp.File();
    SpriteKey key = KeyOf(f, w, h);
    auto it = sprites.find(key);
    if (it != sprites.end()) {
      Touch(it->second);
      return it->second.tex ? &it->second : nullptr;
    }
    if (rasteriser) {
      if (Tex* standIn = StandIn(f, std::get<1>(key), std::get<2>(key))) {
        nearest[key] = sp.Border().Any();
        rasteriser->Queue(key);
        ++stats.standIns;
        Touch(*standIn);
        return standIn;
      }
      // Nothing to show meanwhile. A big picture is drawn here at half its size, a quarter of the work,
      // for the frame or two until a worker has made it whole; a small one is drawn here whole.
      const int w0 = std::get<1>(key), h0 = std::get<2>(key);
      if (static_cast<long>(w0) * h0 > kStandInArea) {
        nearest[key] = sp.Border().Any();
        rasteriser->Queue(key);
        std::string error;
        const SpriteKey half = KeyOf(f, std::max(1, w0 / 2), std::max(1, h0 / 2));
        if (Tex* t = Keep(half, LoadPicture(half, error), sp.Border().Any())) {
          ++stats.standIns;
          return t;
        }
      }
      if (rasteriser->Withdraw(key)) nearest.erase(key);
    }
    // Room is made before rasterising, not after: the new picture, its surface and the old ones
    // being dropped would otherwise all be held at once (a growing backdrop set the peak that way).
    const std::size_t incoming =
        static_cast<std::size_t>(std::get<1>(key)) * static_cast<std::size_t>(std::get<2>(key)) * 4;  // 0: a bitmap
    if (spriteBytes + incoming > Budget()) TrimSprites(incoming);
    std::string error;
    SDL_Surface* s = LoadPicture(key, error);
    if (!s) log::Error("Sprite " + sp.Path() + " cannot be drawn: " + error);
    return Keep(key, s, sp.Border().Any());
  }

  static constexpr long kStandInArea = 160 * 160;
  static SpriteKey KeyOf(const std::string& f, int w, int h) {
    if (!IsSvg(f)) return {f, 0, 0};  // bitmaps have one size
    return {f, std::clamp(w, 1, 4096), std::clamp(h, 1, 4096)};
  }

  // A rasterised picture (or its failure, null) into the cache.
  Tex* Keep(const SpriteKey& key, SDL_Surface* s, bool sliced) {
    Tex t = MakeFromSurface(s);
    t.lastUsed = frame;
    if (t.tex && sliced) SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeNearest);  // no bleeding at seams
    spriteBytes += static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4;
    auto& slot = sprites[key] = t;
    Tex* result = slot.tex ? &slot : nullptr;
    if (spriteBytes > Budget()) TrimSprites(0);
    return result;
  }

  // The cached size of the same picture nearest to w x h, if any.
  Tex* StandIn(const std::string& f, int w, int h) {
    Tex* best = nullptr;
    float bestGap = 0;
    for (auto it = sprites.lower_bound(SpriteKey{f, INT_MIN, INT_MIN});
         it != sprites.end() && std::get<0>(it->first) == f; ++it) {
      if (!it->second.tex) continue;
      const float gap = std::fabs(std::log(static_cast<float>(it->second.w) * static_cast<float>(it->second.h) /
                                           (static_cast<float>(w) * static_cast<float>(h))));
      if (!best || gap < bestGap) {
        best = &it->second;
        bestGap = gap;
      }
    }
    return best;
  }

  // The workers' finished pictures into the cache, once a frame before drawing.
  void TakeRasterised() {
    if (!rasteriser) return;
    for (auto& d : rasteriser->TakeDone()) {
      auto slicedIt = nearest.find(d.key);
      const bool sliced = slicedIt != nearest.end() && slicedIt->second;
      if (slicedIt != nearest.end()) nearest.erase(slicedIt);
      if (sprites.count(d.key)) {  // drawn in place meanwhile
        if (d.surface) SDL_FreeSurface(d.surface);
        continue;
      }
      if (!d.surface) log::Error("Sprite " + std::get<0>(d.key) + " cannot be drawn: " + d.error);
      else ++stats.rasterisedAside;
      Keep(d.key, d.surface, sliced);
    }
  }

  // Asks a worker for the picture as a screen of this size mostly draws it (at the screen's scale of
  // the reference resolution), before any frame needs it. A window only.
  void Prefetch(const Sprite& sp) {
    if (!rasteriser || sp.File().empty()) return;
    int w = width, h = height;
    if (attached) {
      w = attached->GetCamera().GetScreen().width;
      h = attached->GetCamera().GetScreen().height;
    }
    const float scale = std::min(static_cast<float>(w) / Camera::kReferenceResolution.x,
                                 static_cast<float>(h) / Camera::kReferenceResolution.y);
    SpriteKey key = sp.Border().Any() ? KeyOf(sp.File(), static_cast<int>(std::lround(sp.PixelSize().x * scale)),
                                              static_cast<int>(std::lround(sp.PixelSize().y * scale)))
                                      : LevelKey(sp, scale);
    if (sprites.count(key)) return;
    nearest[key] = sp.Border().Any();
    rasteriser->Queue(key);
  }

  // A scale tween draws a sprite at a new size every frame: keep the rasterisations within a budget,
  // dropping those unused longest. What the last kRecentFrames frames drew is never dropped, even over
  // the budget: a screen whose pictures outgrow it would otherwise rasterise them all again every frame
  // (each new one evicting one the same frame has yet to reach), and a screen changing back and forth
  // would rasterise its pictures anew each time.
  // A window keeps more: what its screens show stays rasterised when the player comes back to them.
  static constexpr std::size_t kSpriteBudget = 8u << 20, kWindowSpriteBudget = 48u << 20;
  static constexpr int kRecentFrames = 120;
  std::size_t Budget() const { return software ? kSpriteBudget : kWindowSpriteBudget; }
  // Headless keeps over the budget only what the last frame drew: its runs go on without a player to
  // come back to a screen, and the steps of a picture in motion would otherwise pile up.
  int RecentFrames() const { return software ? 1 : kRecentFrames; }
  std::size_t spriteBytes = 0;
  void Touch(Tex& t) {
    if (t.lastUsed != frame) ++t.frames;
    t.lastUsed = frame;
  }
  // A size drawn in one frame only is a step of something in motion: gone once the next frame is.
  void TrimSprites(std::size_t incoming) {
    std::vector<decltype(sprites)::iterator> old;
    for (auto it = sprites.begin(); it != sprites.end(); ++it)
      if (frame - it->second.lastUsed > RecentFrames() || (it->second.frames < 2 && it->second.lastUsed < frame - 1))
        old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : old) {
      if (spriteBytes + incoming <= Budget() * 3 / 4) break;
      DropSprite(it);
    }
  }
  void DropSprite(decltype(sprites)::iterator it) {
    spriteBytes -=
        std::min(spriteBytes, static_cast<std::size_t>(it->second.w) * static_cast<std::size_t>(it->second.h) * 4);
    if (it->second.tex) {
      SDL_DestroyTexture(it->second.tex);
      ++stats.textureDrops;
    }
    sprites.erase(it);
  }

  // A sliced sprite in motion (a popup growing in) would be rasterised at a new size every frame. The
  // accelerated renderer draws it from the nearest of a few sizes a step of 6 % apart instead, and
  // at its exact size once it has held that size for kSettledFrames frames in a row.
  static constexpr int kSettledFrames = 6;
  struct Settling {
    int since = 0, last = 0;
  };
  std::map<std::tuple<std::string, int, int>, Settling> settling;  // exact size -> frames it was wanted
  Vec2 SettledSlicedSize(const Sprite& sp, Vec2 px) {
    auto key = std::make_tuple(sp.File(), static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)));
    if (sprites.count(key)) return px;
    Settling& st = settling[key];
    if (st.last < frame - 1) st.since = frame;
    st.last = frame;
    if (frame - st.since >= kSettledFrames) {
      settling.erase(key);
      return px;
    }
    const Vec2 authored = sp.PixelSize();
    if (authored.x <= 0 || authored.y <= 0) return px;
    auto step = [](float k) { return std::exp2(std::round(std::log2(k) * 12) / 12); };
    return {authored.x * step(px.x / authored.x), authored.y * step(px.y / authored.y)};
  }

  // A picture the renderer scales itself (any picture with the accelerated one; with the software one
  // a turned picture or one far larger than the screen): the authored size times a power of two from a
  // quarter to four, the smallest drawn no more than 5 % larger than its pixels (a small screen
  // rasterises at its own scale), and none over twice the screen's area (the rays grown over the screen
  // would take 22 MB and 70 ms for detail nobody sees).
  float MaxArea() const { return 2.0f * static_cast<float>(width) * static_cast<float>(height); }
  SpriteKey LevelKey(const Sprite& sp, float drawnScale) const {
    const Vec2 size = sp.PixelSize();
    int level = -2;
    while (level < 2 && drawnScale > std::exp2(static_cast<float>(level)) * 1.05f &&
           (level + 1 <= 0 || size.x * size.y * std::exp2(2.0f * static_cast<float>(level + 1)) <= MaxArea()))
      ++level;
    const float k = std::exp2(static_cast<float>(level));
    return KeyOf(sp.File(), static_cast<int>(std::lround(std::max(1.0f, size.x * k))),
                 static_cast<int>(std::lround(std::max(1.0f, size.y * k))));
  }
  Tex* SpriteTextureLevel(const Sprite& sp, float drawnScale) {
    const SpriteKey key = LevelKey(sp, drawnScale);
    return SpriteTexture(sp, std::get<1>(key), std::get<2>(key));
  }

  // White text of one run at a pixel size; cached until unused for a while.
  Tex* TextTexture(const std::string& text, bool bold, int px) {
    // The control byte separates text from size as well as marking bold: without it "Lv1" at 20 px
    // and "Lv" at 120 px would both become "Lv120".
    std::string key = text;
    key += bold ? "\x01" : "\x02";
    key += std::to_string(px);
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastUsed = frame;
      return it->second.tex ? &it->second : nullptr;
    }
    TTF_Font* f = textinternal::Font(bold, px);
    SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    // Logged once per Graphics, because a missing font would otherwise report every run of text.
    if (!s && !loggedTextFailure) {
      log::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
      loggedTextFailure = true;
    }
    Tex t = MakeFromSurface(s);
    t.lastUsed = frame;
    auto& slot = texts[key] = t;
    return slot.tex ? &slot : nullptr;
  }

  void Evict() {
    for (auto it = settling.begin(); it != settling.end();)
      it = frame - it->second.last > 1 ? settling.erase(it) : std::next(it);
    for (auto it = sprites.begin(); it != sprites.end();) {
      auto next = std::next(it);
      if (frame - it->second.lastUsed > 600) DropSprite(it);
      it = next;
    }
    for (auto it = texts.begin(); it != texts.end();) {
      if (frame - it->second.lastUsed > 600) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Draws the part uv (texture pixels) of a texture over the local rect r mapped by m (local -> SDL pixels).
  void DrawPart(const Tex& t, const Affine& m, Rect r, SDL_FRect uv, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    ++stats.drawCalls;
    const SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
      const Vec2 p0 = m.Apply({r.XMin(), r.YMax()});  // top-left in local terms
      const Vec2 p1 = m.Apply({r.XMax(), r.YMin()});
      SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
      if (software && inSlices) {
        // Slices meet edge to edge: round each edge, not each part's centre and size, so no seam opens.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        const float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
        dst = {x0, y0, x1 - x0, y1 - y0};
      } else if (software) {
        // Whole pixels, and the source's own size when it is within 3 %: the software renderer then copies
        // without scaling, which is much faster and as sharp.
        auto near = [](float want, float have) { return std::fabs(want - have) <= std::max(1.0f, have * 0.03f); };
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        if (near(dst.w, uv.w)) dst.w = std::round(uv.w);
        else dst.w = std::round(dst.w);
        if (near(dst.h, uv.h)) dst.h = std::round(uv.h);
        else dst.h = std::round(dst.h);
        dst.x = std::round(cx - dst.w / 2);
        dst.y = std::round(cy - dst.h / 2);
      }
      stats.pixels += static_cast<double>(dst.w) * dst.h;
      int flip = SDL_FLIP_NONE;
      if (p1.x < p0.x) flip |= SDL_FLIP_HORIZONTAL;
      if (p1.y < p0.y) flip |= SDL_FLIP_VERTICAL;
      SDL_SetTextureColorMod(t.tex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(t.tex, col.a);
      // Source edges rounded one by one too, so neighbouring slices take neighbouring texels.
      const int sx0 = static_cast<int>(std::lround(uv.x)), sy0 = static_cast<int>(std::lround(uv.y));
      const SDL_Rect src{sx0, sy0, std::max(1, static_cast<int>(std::lround(uv.x + uv.w)) - sx0),
                         std::max(1, static_cast<int>(std::lround(uv.y + uv.h)) - sy0)};
      if (dst.w <= 0 || dst.h <= 0) return;
      if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer, t.tex, &src, &dst);
      else SDL_RenderCopyExF(renderer, t.tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      return;
    }
    const float l1 = std::hypot(m.a, m.b), l2 = std::hypot(m.c, m.d);
    if (software && !inSlices && std::fabs(m.a * m.c + m.b * m.d) <= 1e-4f * l1 * l2) {
      // Turned without skew: the software renderer's rotated copy is faster than its triangles.
      const Vec2 centre = m.Apply(r.Center());
      const SDL_FRect dst{centre.x - l1 * r.width / 2, centre.y - l2 * r.height / 2, l1 * r.width, l2 * r.height};
      const double angle = std::atan2(m.b, m.a) * kRad2Deg;
      const bool mirrored =
          m.a * m.d - m.b * m.c > 0;  // y is down in SDL: an unmirrored quad has a negative determinant
      const SDL_Rect src{static_cast<int>(std::lround(uv.x)), static_cast<int>(std::lround(uv.y)),
                         std::max(1, static_cast<int>(std::lround(uv.w))),
                         std::max(1, static_cast<int>(std::lround(uv.h)))};
      stats.pixels += static_cast<double>(dst.w) * dst.h;
      SDL_SetTextureColorMod(t.tex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(t.tex, col.a);
      SDL_RenderCopyExF(renderer, t.tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
      return;
    }
    const float iw = 1.0f / static_cast<float>(t.w), ih = 1.0f / static_cast<float>(t.h);
    const Vec2 c0 = m.Apply({r.XMin(), r.YMin()}), c1 = m.Apply({r.XMax(), r.YMin()}),
               c2 = m.Apply({r.XMax(), r.YMax()}), c3 = m.Apply({r.XMin(), r.YMax()});
    const float u0 = uv.x * iw, u1 = (uv.x + uv.w) * iw, v0 = uv.y * ih, v1 = (uv.y + uv.h) * ih;
    SDL_Vertex v[4] = {{{c0.x, c0.y}, col, {u0, v1}},
                       {{c1.x, c1.y}, col, {u1, v1}},
                       {{c2.x, c2.y}, col, {u1, v0}},
                       {{c3.x, c3.y}, col, {u0, v0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    stats.pixels += std::fabs((c1.x - c0.x) * (c3.y - c0.y) - (c1.y - c0.y) * (c3.x - c0.x));
    SDL_SetTextureColorMod(t.tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.tex, 255);
    SDL_RenderGeometry(renderer, t.tex, v, 4, idx, 6);
  }

  // Nine-slice: border sizes in local units (lb..) and in texture pixels (tb..).
  void DrawSliced(const Tex& t, const Affine& m, Rect r, const SpriteBorder& localB, const SpriteBorder& texB,
                  Color c) {
    float l = localB.left, rr = localB.right, b = localB.bottom, top = localB.top;
    if (l + rr > r.width && l + rr > 0) {
      const float k = r.width / (l + rr);
      l *= k;
      rr *= k;
    }
    if (b + top > r.height && b + top > 0) {
      const float k = r.height / (b + top);
      b *= k;
      top *= k;
    }
    // Turned slices go through triangles, which meet exactly at the seams.
    inSlices = true;
    const float xs[4] = {r.XMin(), r.XMin() + l, r.XMax() - rr, r.XMax()};
    const float ys[4] = {r.YMax(), r.YMax() - top, r.YMin() + b, r.YMin()};  // top to bottom
    const float tw = static_cast<float>(t.w), th = static_cast<float>(t.h);
    const float us[4] = {0, texB.left, tw - texB.right, tw};
    const float vs[4] = {0, texB.top, th - texB.bottom, th};
    for (int iy = 0; iy < 3; ++iy)
      for (int ix = 0; ix < 3; ++ix) {
        const Rect part{xs[ix], ys[iy + 1], xs[ix + 1] - xs[ix], ys[iy] - ys[iy + 1]};
        const SDL_FRect uv{us[ix], vs[iy], us[ix + 1] - us[ix], vs[iy + 1] - vs[iy]};
        if (uv.w <= 0 || uv.h <= 0) continue;
        DrawPart(t, m, part, uv, c);
      }
    inSlices = false;
  }

  // Draws a sprite over a local rect: simple, sliced (border in local units per sprite pixel) or cropped
  // to the fill fraction.
  static std::uint32_t Packed(Color c) {
    return (std::uint32_t{Byte(c.r)} << 24) | (std::uint32_t{Byte(c.g)} << 16) | (std::uint32_t{Byte(c.b)} << 8) |
           Byte(c.a);
  }
  void Mark(const void* id, std::uint64_t detail, const Affine& m, Rect r, Color c) {
    PictureMark k;
    k.id = id;
    k.detail = detail;
    k.corners[0] = m.Apply({r.XMin(), r.YMin()});
    k.corners[1] = m.Apply({r.XMax(), r.YMin()});
    k.corners[2] = m.Apply({r.XMin(), r.YMax()});
    k.colour = Packed(c);
    marks.push_back(k);
  }
  // Whether the marks just recorded differ visibly from those of the frame last shown: another
  // picture, text or colour, or a corner moved by a pixel or more.
  bool MarksDiffer() const {
    if (marks.size() != shownMarks.size()) return true;
    for (size_t i = 0; i < marks.size(); ++i) {
      const PictureMark &a = marks[i], &b = shownMarks[i];
      if (a.id != b.id || a.detail != b.detail || a.colour != b.colour) return true;
      for (int k = 0; k < 3; ++k)
        if (std::fabs(a.corners[k].x - b.corners[k].x) >= 1 || std::fabs(a.corners[k].y - b.corners[k].y) >= 1)
          return true;
    }
    return false;
  }

  void DrawSprite(const Sprite* sp, const Affine& m, Rect r, bool sliced, float localPerSpritePixel, Color c,
                  Rect fill01 = {0, 0, 1, 1}) {
    if (recording) {
      std::uint64_t detail = sliced ? 1 : 0;
      for (float f : {fill01.x, fill01.y, fill01.width, fill01.height})
        detail = detail * 1000003u + static_cast<std::uint64_t>(std::lround(f * 4096));
      Mark(sp, detail, m, r, c);
      return;
    }
    const Vec2 axis{std::hypot(m.a, m.b), std::hypot(m.c, m.d)};  // pixels per local unit along x and y
    const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    const bool slicedHere = sliced && sp && sp->Border().Any();
    Tex* t = nullptr;
    if (!sp) {
      t = &White();
    } else if ((software || slicedHere) && upright &&
               (slicedHere || axis.x * r.width * axis.y * r.height <= MaxArea())) {
      // The software renderer blends unscaled copies several times faster than scaled ones: rasterise at the
      // drawn size (for sliced sprites, at the size that draws the borders unscaled).
      Vec2 px = slicedHere ? Vec2{sp->PixelSize().x * axis.x * localPerSpritePixel,
                                  sp->PixelSize().y * axis.y * localPerSpritePixel}
                           : Vec2{axis.x * r.width, axis.y * r.height};
      if (px.x < 0.5f || px.y < 0.5f) return;
      if (!slicedHere) {
        // Sizes in steps of under 3 %, close enough for the unscaled copy, so a scale tween reuses rasterisations.
        auto step = [](float v) { return std::exp2(std::round(std::log2(v) * 24) / 24); };
        px = {step(px.x), step(px.y)};
      } else if (!software) {
        px = SettledSlicedSize(*sp, px);
      }
      t = SpriteTexture(*sp, static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)));
    } else {
      const Vec2 drawn{axis.x * r.width, axis.y * r.height};
      float scale = 1;
      if (sp->PixelSize().x > 0 && sp->PixelSize().y > 0)
        scale = std::max(drawn.x / sp->PixelSize().x, drawn.y / sp->PixelSize().y);
      if (slicedHere) scale = std::max(axis.x, axis.y) * localPerSpritePixel;
      t = SpriteTextureLevel(*sp, scale);
    }
    if (!t || !t->tex) return;
    if (slicedHere) {
      const float kx = static_cast<float>(t->w) / sp->PixelSize().x, ky = static_cast<float>(t->h) / sp->PixelSize().y;
      const SpriteBorder& b = sp->Border();
      const SpriteBorder local{b.left * localPerSpritePixel, b.top * localPerSpritePixel, b.right * localPerSpritePixel,
                               b.bottom * localPerSpritePixel};
      const SpriteBorder tex{b.left * kx, b.top * ky, b.right * kx, b.bottom * ky};
      DrawSliced(*t, m, r, local, tex, c);
      return;
    }
    const float tw = static_cast<float>(t->w), th = static_cast<float>(t->h);
    const Rect part{r.x + r.width * fill01.x, r.y + r.height * fill01.y, r.width * fill01.width,
                    r.height * fill01.height};
    const SDL_FRect uv{tw * fill01.x, th * (1 - fill01.y - fill01.height), tw * fill01.width, th * fill01.height};
    DrawPart(*t, m, part, uv, c);
  }

  // Text runs of a block; unitToLocal maps text units to the local space of m.
  void DrawText(const TextBlock& block, const Affine& m, float unitToLocal, Color base, bool plate) {
    if (recording) {
      Mark(&block, block.Version() * 2 + (plate ? 1 : 0), m, Rect{0, 0, 100 * unitToLocal, 100 * unitToLocal}, base);
      return;
    }
    const float pxPerUnit = std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * unitToLocal;
    if (!(pxPerUnit > 0)) return;
    const auto& runs = block.Runs(base);
    // A plate: the text in one colour, black or white, on the other, over the box of its characters.
    Color ink{};
    if (plate && base.a > 0) {
      float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      bool any = false;
      for (int i = 0; i < block.CharacterCount(); ++i) {
        const CharacterInfo& ch = block.Character(i);
        if (!ch.visible) continue;
        x0 = any ? std::min(x0, ch.rect.XMin()) : ch.rect.XMin();
        y0 = any ? std::min(y0, ch.rect.YMin()) : ch.rect.YMin();
        x1 = any ? std::max(x1, ch.rect.XMax()) : ch.rect.XMax();
        y1 = any ? std::max(y1, ch.rect.YMax()) : ch.rect.YMax();
        any = true;
      }
      const Rect box{x0, y0, x1 - x0, y1 - y0};
      if (any) {
        const bool light = RelativeLuminance(base) > 0.3f;
        ink = light ? Color(1, 1, 1, base.a) : Color(0, 0, 0, base.a);
        const Color back = light ? Color(0, 0, 0, base.a) : Color(1, 1, 1, base.a);
        const float pad = block.FontSize() * 0.12f;
        const Rect r{(box.x - pad) * unitToLocal, (box.y - pad) * unitToLocal, (box.width + 2 * pad) * unitToLocal,
                     (box.height + 2 * pad) * unitToLocal};
        if (!block.OnTile()) DrawPart(White(), m, r, SDL_FRect{0, 0, 8, 8}, back);
      } else {
        plate = false;
      }
    } else {
      plate = false;
    }
    for (const auto& run : runs) {
      if (run.text.empty() || run.color.a <= 0) continue;
      const float wantPx = run.size * pxPerUnit;
      if (wantPx < 1) continue;
      // Sizes in steps of about 6 %, so a scale tween reuses a handful of rasterisations.
      const float step = std::round(std::log2(wantPx) * 12) / 12;
      const int px = std::clamp(static_cast<int>(std::lround(std::exp2(step))), 1, 512);
      Tex* t = TextTexture(run.text, run.bold, px);
      if (!t) continue;
      TTF_Font* f = textinternal::Font(run.bold, px);
      const float ascentPx = f ? static_cast<float>(TTF_FontAscent(f)) : static_cast<float>(px) * 0.8f;
      const float k = run.size / static_cast<float>(px);  // text units per raster pixel
      const Rect r{run.origin.x * unitToLocal,
                   (run.origin.y + ascentPx * k - static_cast<float>(t->h) * k) * unitToLocal,
                   static_cast<float>(t->w) * k * unitToLocal, static_cast<float>(t->h) * k * unitToLocal};
      DrawPart(*t, m, r, SDL_FRect{0, 0, static_cast<float>(t->w), static_cast<float>(t->h)},
               plate ? Color(ink.r, ink.g, ink.b, run.color.a) : run.color);
    }
  }
};

std::unique_ptr<Graphics> Graphics::CreateSoftware(int width, int height) {
  auto impl = std::make_unique<Impl>();
  impl->software = true;
  if (!impl->Resize(width, height)) return nullptr;
  return std::unique_ptr<Graphics>(new Graphics(std::move(impl)));
}

std::unique_ptr<Graphics> Graphics::CreateForWindow(void* sdlWindow, bool vsync) {
  auto impl = std::make_unique<Impl>();
  impl->window = static_cast<SDL_Window*>(sdlWindow);
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
  if (!impl->renderer) {
    log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  QV_FAIL_IF(!impl->renderer, nullptr, std::string("No renderer for the window: ") + SDL_GetError());
  if (const int n = RasterWorkers(); n > 0) impl->rasteriser = std::make_unique<Rasteriser>(n);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(impl->renderer, &w, &h) != 0) SDL_GetWindowSize(impl->window, &w, &h);
  if (!impl->Resize(w, h)) return nullptr;
  return std::unique_ptr<Graphics>(new Graphics(std::move(impl)));
}

std::unique_ptr<Graphics> Graphics::CreateOffscreenAccelerated(int width, int height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    QV_FAIL_IF(!started, nullptr, std::string("The offscreen video driver cannot start: ") + SDL_GetError());
  }
  SDL_Window* w = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  QV_FAIL_IF(!w, nullptr, std::string("No offscreen window: ") + SDL_GetError());
  auto impl = std::make_unique<Impl>();
  impl->window = w;
  impl->ownsWindow = true;
  impl->renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  QV_FAIL_IF(!impl->renderer, nullptr, std::string("No accelerated renderer: ") + SDL_GetError());
  if (const int n = RasterWorkers(); n > 0) impl->rasteriser = std::make_unique<Rasteriser>(n);
  if (!impl->Resize(width, height)) return nullptr;
  return std::unique_ptr<Graphics>(new Graphics(std::move(impl)));
}

void Graphics::Finish() {
  Impl& g = *impl_;
  if (!g.renderer) return;
  if (g.target) SDL_SetRenderTarget(g.renderer, g.target);
  Uint8 px[4];
  const SDL_Rect one{0, 0, 1, 1};
  // Reading back a single pixel makes SDL submit its queued commands and wait for the result; the
  // pixel itself is dropped.
  SDL_RenderReadPixels(g.renderer, &one, SDL_PIXELFORMAT_RGB24, px, 3);
}

void Graphics::Prefetch(const Sprite& sprite) { impl_->Prefetch(sprite); }

bool Graphics::RasterisesAside() const { return impl_->rasteriser != nullptr; }

void Graphics::FinishRasterising() {
  if (!impl_->rasteriser) return;
  impl_->rasteriser->WaitIdle();
  impl_->TakeRasterised();
}

Graphics::Graphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Detaches first, so the scene's Display is not left with a pointer to a destroyed Graphics.
Graphics::~Graphics() {
  if (impl_->attached) Detach(*impl_->attached);
}

// Covers the scene ending first: with attached cleared, ~Graphics does not reach into a scene that
// is gone.
Display::~Display() {
  if (graphics_) graphics_->impl_->attached = nullptr;
}

void Graphics::Attach(Scene& scene) {
  scene.Service<Display>().Set(this);
  impl_->attached = &scene;
}

void Graphics::Detach(Scene& scene) {
  // A scene that has since been given another Graphics keeps it.
  if (auto* d = scene.FindService<Display>(); d && d->Get() == this) d->Set(nullptr);
  if (impl_->attached == &scene) impl_->attached = nullptr;
}

bool Graphics::Changed(Scene& scene) {
  Impl& g = *impl_;
  g.marks.clear();
  g.recording = true;
  Walk(scene);
  g.recording = false;
  if (!g.MarksDiffer()) return false;
  std::swap(g.marks, g.shownMarks);
  return true;
}

void Graphics::Draw(Scene& scene) {
  Impl& g = *impl_;
  const Camera& cam = scene.GetCamera();
  const Screen& scr = cam.GetScreen();
  if (scr.width <= 0 || scr.height <= 0 || !g.Resize(scr.width, scr.height)) return;
  ++g.frame;
  g.TakeRasterised();
  g.stats.drawCalls = 0;
  g.stats.pixels = 0;
  if (g.target) SDL_SetRenderTarget(g.renderer, g.target);

  const Color bg = cam.BackgroundColor();
  g.bars = bg;
  SDL_SetRenderDrawColor(g.renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(g.renderer);
  Walk(scene);
  if (g.frame % 120 == 0) g.Evict();
}

void Graphics::Walk(Scene& scene) {
  Impl& g = *impl_;
  const Camera& cam = scene.GetCamera();
  const Screen& scr = cam.GetScreen();
  if (g.recording) {
    g.Mark(&g.bars, static_cast<std::uint64_t>(scr.width) << 32 | static_cast<std::uint32_t>(scr.height), Affine{},
           Rect{0, 0, 0, 0}, cam.BackgroundColor());
  }

  // World: screen pixels with y down.
  const float ppu = cam.PixelsPerUnit();
  const Vec3 cp = cam.Position();
  const float screenHeight = static_cast<float>(scr.height);
  const Affine worldToSdl{ppu, 0, 0, -ppu, scr.width / 2.0f - cp.x * ppu, screenHeight - (scr.height / 2.0f - cp.y * ppu)};

  for (Renderer* r : WorldDrawOrder(scene)) {
    const Affine m = worldToSdl * r->GetTransform().LocalToWorld();
    if (auto* s = dynamic_cast<SpriteRenderer*>(r)) {
      const SpriteRef& sp = s->GetSprite();
      if (!sp) continue;
      Affine mm = m;
      if (s->FlipX() || s->FlipY())
        mm = m * Affine::TRS({0, 0}, 0, {s->FlipX() ? -1.0f : 1.0f, s->FlipY() ? -1.0f : 1.0f});
      g.DrawSprite(sp.get(), mm, s->LocalRect(), s->DrawMode() == SpriteDrawMode::Sliced, 1.0f / sp->PixelsPerUnit(),
                   s->GetColor());
    } else if (auto* t = dynamic_cast<TextRenderer*>(r)) {
      g.DrawText(t->Block(), m, TextRenderer::kWorldPerTextUnit, t->GetColor(), cam.TextPlates());
    } else if (auto* p = dynamic_cast<ParticleSystem*>(r)) {
      const SpriteRef& sp = p->Settings().sprite;
      for (const auto& part : p->Particles()) {
        const float size = p->SizeAt(part);
        if (size <= 0) continue;
        const Affine pm = worldToSdl * Affine::TRS(part.position, part.rotation, {size, size});
        const Rect unit{-0.5f, -0.5f, 1, 1};
        if (sp) g.DrawSprite(sp.get(), pm, unit, false, 1, p->ColorAt(part));
        else if (g.recording) g.Mark(&g.dot, 0, pm, unit, p->ColorAt(part));
        else g.DrawPart(g.Dot(), pm, unit, SDL_FRect{0, 0, 32, 32}, p->ColorAt(part));
      }
    }
  }

  // Canvases over the world.
  UI::ApplyLayout(scene);
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.FindComponents<Canvas>())
    if (c->IsActiveAndEnabled()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  const Affine screenToSdl{1, 0, 0, -1, 0, screenHeight};
  for (Canvas* canvas : canvases) {
    struct Walker {
      Impl& g;
      const Affine& toSdl;
      bool plates;
      void Visit(const Object& o, const Affine& parent, bool root) {
        if (!o.ActiveSelf() || o.IsDestroying()) return;
        const Affine m = root ? parent : parent * o.GetTransform().LocalMatrix();
        const RectTransform* rt = o.GetComponent<RectTransform>();
        for (auto& c : o.Components()) {
          auto* gr = dynamic_cast<Graphic*>(c.get());
          if (!gr || !gr->IsActiveAndEnabled() || !rt) continue;
          const Color col = gr->GetColor() * gr->Tint();
          const Affine mm = toSdl * m;
          if (auto* img = dynamic_cast<Image*>(gr)) {
            const Rect r = rt->GetRect();
            const Sprite* sp = img->GetSprite().get();
            Rect fill{0, 0, 1, 1};
            if (img->GetType() == Image::Type::Filled) {
              const float f = img->FillAmount();
              const bool fromEnd = img->GetFillOrigin() == Image::FillOrigin::RightOrTop;
              if (img->GetFillMethod() == Image::FillMethod::Horizontal) fill = {fromEnd ? 1 - f : 0, 0, f, 1};
              else fill = {0, fromEnd ? 1 - f : 0, 1, f};
            }
            Rect dr = r;
            if (img->PreserveAspect() && sp && sp->PixelSize().y > 0 && r.height > 0) {
              const float ar = sp->PixelSize().x / sp->PixelSize().y;
              if (r.width / r.height > ar) {
                const float w = r.height * ar;
                dr = {r.x + (r.width - w) / 2, r.y, w, r.height};
              } else {
                const float h = r.width / ar;
                dr = {r.x, r.y + (r.height - h) / 2, r.width, h};
              }
            }
            g.DrawSprite(sp, mm, dr, img->GetType() == Image::Type::Sliced, 1, col, fill);
          } else if (auto* tx = dynamic_cast<Text*>(gr)) {
            g.DrawText(tx->Block(), mm, 1, col, plates);
          }
        }
        for (auto& ch : o.Children()) Visit(*ch, m, false);
      }
    };
    Walker w{g, screenToSdl, cam.TextPlates()};
    w.Visit(canvas->GetObject(), canvas->CanvasToScreen(), true);
  }
}

void Graphics::Present() {
  Impl& g = *impl_;
  // A software instance has no target and returns here; its frame is fetched with ReadPixels.
  if (!g.window || !g.target) return;
  SDL_SetRenderTarget(g.renderer, nullptr);
  // The window's buffer is not guaranteed to keep its content after a present, so the bars are
  // cleared again each time. An empty viewport stretches the frame over the whole window.
  if (g.viewport.width > 0 && g.viewport.height > 0) {
    SDL_SetRenderDrawColor(g.renderer, Byte(g.bars.r), Byte(g.bars.g), Byte(g.bars.b), 255);
    SDL_RenderClear(g.renderer);
    const SDL_Rect to{g.viewport.x, g.viewport.y, g.viewport.width, g.viewport.height};
    SDL_RenderCopy(g.renderer, g.target, nullptr, &to);
  } else {
    SDL_RenderCopy(g.renderer, g.target, nullptr, nullptr);
  }
  SDL_RenderPresent(g.renderer);
}

bool Graphics::ReadPixels(PixelImage& out) {
  Impl& g = *impl_;
  if (!g.renderer) return false;
  if (g.target) SDL_SetRenderTarget(g.renderer, g.target);
  out.width = g.width;
  out.height = g.height;
  out.rgb.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height) * 3, 0);
  const bool read = SDL_RenderReadPixels(g.renderer, nullptr, SDL_PIXELFORMAT_RGB24, out.rgb.data(), g.width * 3) == 0;
  QV_FAIL_IF(!read, false, std::string("The frame cannot be read: ") + SDL_GetError());
  return true;
}

void Graphics::SetViewport(const Viewport& v) { impl_->viewport = v; }

Viewport Graphics::GetViewport() const {
  if (impl_->viewport.width > 0 && impl_->viewport.height > 0) return impl_->viewport;
  int w = 0, h = 0;
  OutputSize(w, h);
  return {0, 0, w, h};
}

// The window's real output can differ from the frame size; without a window, or when SDL cannot
// tell, the frame size stands in.
void Graphics::OutputSize(int& w, int& h) const {
  if (impl_->window && impl_->renderer && SDL_GetRendererOutputSize(impl_->renderer, &w, &h) == 0) return;
  w = impl_->width;
  h = impl_->height;
}

std::string Graphics::RendererName() const {
  SDL_RendererInfo info{};
  if (impl_->renderer && SDL_GetRendererInfo(impl_->renderer, &info) == 0 && info.name) return info.name;
  return "none";
}
bool Graphics::Software() const { return RendererName() == "software"; }
int Graphics::Width() const { return impl_->width; }
int Graphics::Height() const { return impl_->height; }
const Graphics::Stats& Graphics::GetStats() const {
  impl_->stats.spriteBytes = impl_->spriteBytes;
  return impl_->stats;
}

}  // namespace eng
