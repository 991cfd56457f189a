// The renderer's rasterisations of sprites: kept while recent frames draw them, few while they move.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

SceneConfig Config(int w, int h) {
  SceneConfig c;
  c.screen.width = w;
  c.screen.height = h;
  c.screen.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return c;
}

fs::path TestDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / "qv_tests" / (name + "." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A 100 x 100 px SVG picture, one unit wide in the world.
SpriteRef WriteSvg(const fs::path& file, const char* colour, SpriteBorder border = {}) {
  std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                      << "<rect x='5' y='5' width='90' height='90' rx='20' fill='" << colour << "'/></svg>";
  SpriteMeta meta;
  meta.border = border;
  return std::make_shared<Sprite>(file.stem().string(), file.string(), Vec2{100, 100}, meta);
}

void DrawFrame(Scene& scene, Graphics& g) {
  scene.Frame();
  g.Draw(scene);
}

// Six pictures of 1000 x 1000 px (4 MB each), more than the cache's budget, drawn every frame beside
// a coin that grows (a new size to rasterise each frame). What the last frames drew stays, so the
// coin's new sizes never push out a picture the same frame has yet to draw.
TEST(SpriteCache, KeepsWhatRecentFramesDrewEvenOverTheBudget) {
  log::SetConsole(false);
  const fs::path dir = TestDir("SpriteCache.Keeps");
  Scene scene(Config(64, 64));
  auto g = Graphics::CreateSoftware(64, 64);
  ASSERT_TRUE(g);
  g->Attach(scene);
  const float px = 1 / scene.GetCamera().PixelsPerUnit();
  Object& coin = scene.CreateObject("Coin");
  coin.AddComponent<SpriteRenderer>(WriteSvg(dir / "coin.svg", "gold")).SetSortingOrder(-1);
  const char* colours[] = {"red", "green", "blue", "yellow", "black", "white"};
  for (const char* c : colours) {
    Object& o = scene.CreateObject(c);
    o.GetTransform().SetLocalScale({1000 * px, 1000 * px, 1});
    o.AddComponent<SpriteRenderer>(WriteSvg(dir / (std::string(c) + ".svg"), c));
  }
  constexpr int kFrames = 20;
  for (int f = 0; f < kFrames; ++f) {
    const float coinPx = 40 * std::pow(1.1f, static_cast<float>(f));
    coin.GetTransform().SetLocalScale({coinPx * px, coinPx * px, 1});
    DrawFrame(scene, *g);
  }
  EXPECT_EQ(g->GetStats().textureUploads, 6 + kFrames) << "each picture once, and each size of the coin";
  EXPECT_EQ(g->GetStats().textureDrops, 0);
}

// A sliced panel growing to 1.9 times its size over a second, then holding it, on the accelerated
// renderer: a handful of sizes while it grows, and its exact size once it holds still.
TEST(SpriteCache, ASlicedSpriteInMotionReusesAFewSizesThenSettlesOnItsOwn) {
  log::SetConsole(false);
  const fs::path dir = TestDir("SpriteCache.Sliced");
  auto g = Graphics::CreateOffscreenAccelerated(256, 256);
  if (!g) GTEST_SKIP() << "no accelerated renderer here";
  Scene scene(Config(256, 256));
  g->Attach(scene);
  const float unit = 100 / scene.GetCamera().PixelsPerUnit();  // 100 px on screen
  Object& panel = scene.CreateObject("Panel");
  auto& sr = panel.AddComponent<SpriteRenderer>(WriteSvg(dir / "panel.svg", "orange", SpriteBorder{20, 20, 20, 20}));
  sr.SetDrawMode(SpriteDrawMode::Sliced);
  for (int f = 0; f <= 60; ++f) {
    const float s = unit * (1 + 0.9f * f / 60);  // ends between two steps
    panel.GetTransform().SetLocalScale({s, s, 1});
    DrawFrame(scene, *g);
  }
  const long whileGrowing = g->GetStats().textureUploads;
  EXPECT_LE(whileGrowing, 14) << "one octave in steps of 6 %";
  for (int f = 0; f < 10; ++f) DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().textureUploads, whileGrowing + 1) << "its exact size, once";
  for (int f = 0; f < 10; ++f) DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().textureUploads, whileGrowing + 1);
}

}  // namespace
}  // namespace eng
