// The renderer's rasterisations of sprites: kept while recent frames draw them, few while they move.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"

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
// a coin that grows (a new size to rasterise each frame). What the last frame drew stays, so the
// coin's new sizes never push out a picture the same frame has yet to draw; the coin's past sizes,
// each drawn once, go rather than pile up over the budget.
TEST(SpriteCache, KeepsWhatRecentFramesDrewEvenOverTheBudget) {
  log::SetConsole(false);
  const fs::path dir = TestDir("SpriteCache.Keeps");
  Scene scene(Config(1024, 1024));  // the pictures within the screen, so drawn at their size
  auto g = Graphics::CreateSoftware(1024, 1024);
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
  EXPECT_EQ(g->GetStats().textureDrops, kFrames - 2) << "the coin's sizes but the last two";
  EXPECT_LT(g->GetStats().spriteBytes, 6u * 1000 * 1000 * 4 + 2u * 280 * 280 * 4);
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
  g->FinishRasterising();
  const long whileGrowing = g->GetStats().textureUploads;
  EXPECT_LE(whileGrowing, 14) << "one octave in steps of 6 %";
  for (int f = 0; f < 10; ++f) DrawFrame(scene, *g);
  g->FinishRasterising();
  DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().textureUploads, whileGrowing + 1) << "its exact size, once";
  for (int f = 0; f < 10; ++f) DrawFrame(scene, *g);
  g->FinishRasterising();
  EXPECT_EQ(g->GetStats().textureUploads, whileGrowing + 1);
}

// The local scale that draws a sprite of 100 px at `drawn` times its pixels.
float ScaleDrawing(const Scene& scene, float drawn) { return drawn * 100 / scene.GetCamera().PixelsPerUnit(); }

// A window's renderer scales pictures itself: it rasterises each at its size times a power of two,
// the smallest that is not magnified by more than 5 %, but none over twice the screen's area.
TEST(SpriteCache, AWindowRasterisesAtPowersOfTwoOfTheSizeNoLargerThanTheScreenNeeds) {
  log::SetConsole(false);
  const fs::path dir = TestDir("SpriteCache.Levels");
  struct Case {
    float drawn;
    int side;  // of the square rasterised
  };
  // Twice the screen's area of 256 x 256 holds 362 x 362.
  const Case cases[] = {{1, 100}, {1.04f, 100}, {1.2f, 200}, {3, 200}, {0.5f, 50}, {0.3f, 50}, {0.2f, 25}};
  for (const Case& c : cases) {
    auto g = Graphics::CreateOffscreenAccelerated(256, 256);
    if (!g) GTEST_SKIP() << "no accelerated renderer here";
    Scene scene(Config(256, 256));
    g->Attach(scene);
    Object& o = scene.CreateObject("Picture");
    o.AddComponent<SpriteRenderer>(WriteSvg(dir / "picture.svg", "red"));
    o.GetTransform().SetLocalScale({ScaleDrawing(scene, 1), ScaleDrawing(scene, 1), 1});
    DrawFrame(scene, *g);  // its own size, 100 x 100
    o.GetTransform().SetLocalScale({ScaleDrawing(scene, c.drawn), ScaleDrawing(scene, c.drawn), 1});
    DrawFrame(scene, *g);
    g->FinishRasterising();
    const std::size_t own = 100 * 100 * 4;
    EXPECT_EQ(g->GetStats().spriteBytes, own + (c.side == 100 ? 0 : static_cast<std::size_t>(c.side) * c.side * 4))
        << "drawn at " << c.drawn;
    g->Detach(scene);
  }
}

// Headless, a picture grown far past the screen (the rays as a screen opens) is scaled from its own
// size rather than rasterised at a size whose detail the screen cannot show (a 2000 px square: 16 MB).
TEST(SpriteCache, HeadlessScalesAPictureFarLargerThanTheScreen) {
  log::SetConsole(false);
  const fs::path dir = TestDir("SpriteCache.Huge");
  Scene scene(Config(64, 64));
  auto g = Graphics::CreateSoftware(64, 64);
  ASSERT_TRUE(g);
  g->Attach(scene);
  Object& o = scene.CreateObject("Picture");
  o.GetTransform().SetLocalScale({ScaleDrawing(scene, 20), ScaleDrawing(scene, 20), 1});
  o.AddComponent<SpriteRenderer>(WriteSvg(dir / "picture.svg", "red"));
  DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().spriteBytes, 100u * 100 * 4);
  PixelImage shot;
  ASSERT_TRUE(g->ReadPixels(shot));
  EXPECT_GT(shot.At(32, 32).r, 0.9f) << "drawn all the same";
  g->Detach(scene);
}

// A window draws a picture wanted at a size it has not got from another size of it, while a worker
// rasterises the new one; the frame never goes without it and never waits for it.
TEST(SpriteCache, AWindowDrawsANewSizeFromAnotherUntilAWorkerHasRasterisedIt) {
  log::SetConsole(false);
  const fs::path dir = TestDir("SpriteCache.StandIn");
  auto g = Graphics::CreateOffscreenAccelerated(256, 256);
  if (!g) GTEST_SKIP() << "no accelerated renderer here";
  if (!g->RasterisesAside()) GTEST_SKIP() << "a build without threads draws every picture in place";
  Scene scene(Config(256, 256));
  g->Attach(scene);
  Object& o = scene.CreateObject("Picture");
  o.GetTransform().SetLocalScale({ScaleDrawing(scene, 1), ScaleDrawing(scene, 1), 1});
  o.AddComponent<SpriteRenderer>(WriteSvg(dir / "picture.svg", "red"));
  DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().textureUploads, 1) << "nothing to stand in for the first: drawn in place";
  EXPECT_EQ(g->GetStats().rasterisedAside, 0);

  o.GetTransform().SetLocalScale({ScaleDrawing(scene, 1.9f), ScaleDrawing(scene, 1.9f), 1});
  DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().standIns, 1);
  PixelImage shot;
  ASSERT_TRUE(g->ReadPixels(shot));
  const Color centre = shot.At(128, 128);
  EXPECT_GT(centre.r, 0.9f) << "the picture is there meanwhile, from its other size";
  EXPECT_LT(centre.g, 0.1f);

  g->FinishRasterising();
  EXPECT_EQ(g->GetStats().textureUploads, 2);
  EXPECT_EQ(g->GetStats().rasterisedAside, 1);
  DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().standIns, 1) << "its own size from then on";
  g->Detach(scene);
}

// A big picture seen for the first time is drawn at once from half its size, made in place (a quarter
// of the work), while a worker makes it whole.
TEST(SpriteCache, AWindowDrawsABigNewPictureFromHalfItsSizeUntilAWorkerHasMadeIt) {
  log::SetConsole(false);
  const fs::path dir = TestDir("SpriteCache.Half");
  auto g = Graphics::CreateOffscreenAccelerated(256, 256);
  if (!g) GTEST_SKIP() << "no accelerated renderer here";
  if (!g->RasterisesAside()) GTEST_SKIP() << "a build without threads draws every picture in place";
  Scene scene(Config(256, 256));
  g->Attach(scene);
  Object& o = scene.CreateObject("Picture");
  o.GetTransform().SetLocalScale({ScaleDrawing(scene, 2), ScaleDrawing(scene, 2), 1});  // 200 x 200 px
  o.AddComponent<SpriteRenderer>(WriteSvg(dir / "picture.svg", "red"));
  DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().standIns, 1);
  PixelImage shot;
  ASSERT_TRUE(g->ReadPixels(shot));
  EXPECT_GT(shot.At(128, 128).r, 0.9f) << "drawn in the first frame";
  g->FinishRasterising();
  EXPECT_EQ(g->GetStats().rasterisedAside, 1);
  DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().standIns, 1) << "whole from then on";
  EXPECT_EQ(g->GetStats().textureUploads, 2) << "half and whole";
  g->Detach(scene);
}

// The pictures of an art list are rasterised aside at the screen's scale from the first one asked
// for, so a screen showing them for the first time rasterises nothing in place.
TEST(SpriteCache, AWindowRasterisesTheArtListAsideBeforeAScreenShowsIt) {
  log::SetConsole(false);
  const fs::path dir = TestDir("SpriteCache.Warm");
  fs::create_directories(dir / "Art");
  std::ofstream(dir / "Art" / "README.md") << "| file | size | border | pivot |\n|---|---|---|---|\n"
                                           << "| `a.svg` | 100x100 | - | 0.5, 0.5 |\n"
                                           << "| `b.svg` | 100x100 | 20, 20, 20, 20 | 0.5, 0.5 |\n"
                                           << "| `c.svg` | 100x100 | - | 0.5, 0.5 |\n";
  for (const char* n : {"a", "b", "c"}) WriteSvg(dir / "Art" / (std::string(n) + ".svg"), "blue");
  auto g = Graphics::CreateOffscreenAccelerated(540, 960);
  if (!g) GTEST_SKIP() << "no accelerated renderer here";
  if (!g->RasterisesAside()) GTEST_SKIP() << "a build without threads draws every picture in place";
  SceneConfig config = Config(540, 960);
  config.resources = dir;
  Scene scene(config);
  g->Attach(scene);
  Sprites& sprites = scene.Service<Sprites>();
  ASSERT_TRUE(sprites.Get("Art/a"));
  for (int f = 0; f < 3; ++f) scene.Frame();
  g->FinishRasterising();
  const long aside = g->GetStats().rasterisedAside;
  EXPECT_EQ(aside, 3);

  // The screen, at its reference scale: b sliced over a box twice its size.
  const float unit = ScaleDrawing(scene, 0.5f);
  Object& a = scene.CreateObject("A");
  a.GetTransform().SetLocalScale({unit, unit, 1});
  a.AddComponent<SpriteRenderer>(sprites.Get("Art/a"));
  Object& b = scene.CreateObject("B");
  b.GetTransform().SetLocalScale({unit, unit, 1});
  auto& panel = b.AddComponent<SpriteRenderer>(sprites.Get("Art/b"));
  panel.SetDrawMode(SpriteDrawMode::Sliced);
  panel.SetSize({2, 2});
  Object& c = scene.CreateObject("C");
  c.GetTransform().SetLocalScale({unit, unit, 1});
  c.AddComponent<SpriteRenderer>(sprites.Get("Art/c"));
  DrawFrame(scene, *g);
  EXPECT_EQ(g->GetStats().textureUploads, aside) << "nothing rasterised in place";
  EXPECT_EQ(g->GetStats().standIns, 0);
  g->Detach(scene);
}

// A window draws a frame only when the scene looks different from the frame it last showed.
TEST(FrameChange, AFrameIsDueOnlyWhenSomethingVisibleChanged) {
  log::SetConsole(false);
  const fs::path dir = TestDir("FrameChange");
  Scene scene(Config(64, 64));
  auto g = Graphics::CreateSoftware(64, 64);
  ASSERT_TRUE(g);
  g->Attach(scene);
  const float px = 1 / scene.GetCamera().PixelsPerUnit();
  Object& a = scene.CreateObject("A");
  a.GetTransform().SetLocalScale({20 * px, 20 * px, 1});
  auto& sr = a.AddComponent<SpriteRenderer>(WriteSvg(dir / "a.svg", "red"));
  Object& label = scene.CreateObject("Label");
  auto& text = label.AddComponent<TextRenderer>();
  text.SetText("ab");
  struct Case {
    const char* name;
    std::function<void()> change;
    bool due;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a move of 0.4 px",
       [&] {
         a.GetTransform().SetLocalPosition({0.4f * px, 0, 0});
       },
       false},
      {"another 0.4 px",
       [&] {
         a.GetTransform().SetLocalPosition({0.8f * px, 0, 0});
       },
       false},
      {"1.2 px since the frame shown",
       [&] {
         a.GetTransform().SetLocalPosition({1.2f * px, 0, 0});
       },
       true},
      {"grown by 2 px",
       [&] {
         a.GetTransform().SetLocalScale({22 * px, 22 * px, 1});
       },
       true},
      {"turned",
       [&] {
         a.GetTransform().SetLocalEulerAngles({0, 0, 10});
       },
       true},
      {"another colour", [&] { sr.SetColor(Color::Hex(0x00ff00)); }, true},
      {"another picture", [&] { sr.SetSprite(WriteSvg(dir / "b.svg", "blue")); }, true},
      {"hidden", [&] { a.SetActive(false); }, true},
      {"shown again", [&] { a.SetActive(true); }, true},
      {"another text", [&] { text.SetText("abc"); }, true},
      {"the same text again", [&] { text.SetText("abc"); }, false},
      {"another background", [&] { scene.GetCamera().SetBackgroundColor(Color::Hex(0x123456)); }, true},
      {"nothing, after all that", [] {}, false},
  };
  scene.Frame();
  EXPECT_TRUE(g->Changed(scene)) << "the first frame";
  for (const Case& c : cases) {
    c.change();
    scene.Frame();
    EXPECT_EQ(g->Changed(scene), c.due) << c.name;
  }
}

}  // namespace
}  // namespace eng
