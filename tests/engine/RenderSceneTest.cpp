// A small scene drawn by the software renderer and checked at a few pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"

namespace eng {
namespace {

SceneConfig Config(int w, int h) {
  SceneConfig c;
  c.screen.width = w;
  c.screen.height = h;
  c.screen.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return c;
}

bool Near(Color a, Color b, float tol = 3.0f / 255) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

TEST(RenderScene, ColoursAtChosenPixels) {
  log::SetConsole(false);
  Scene scene(Config(540, 960));
  scene.GetCamera().SetBackgroundColor(Color::Hex(0x102030));
  auto g = Graphics::CreateSoftware(540, 960);
  ASSERT_TRUE(g);
  g->Attach(scene);

  // A red square of 2 x 2 units at the origin, a blue one over its right half (higher order).
  Object& red = scene.CreateObject("Red");
  auto& rs = red.AddComponent<SpriteRenderer>(Sprites::White());
  rs.SetDrawMode(SpriteDrawMode::Sliced);
  rs.SetSize({2, 2});
  rs.SetColor(Color::Hex(0xFF0000));
  rs.SetSortingOrder(1);
  Object& blue = scene.CreateObject("Blue");
  blue.GetTransform().SetLocalPosition({1, 0, 0});
  auto& bs = blue.AddComponent<SpriteRenderer>(Sprites::White());
  bs.SetDrawMode(SpriteDrawMode::Sliced);
  bs.SetSize({1, 2});
  bs.SetColor(Color::Hex(0x0000FF));
  bs.SetSortingOrder(2);

  // A yellow bar, 4 x 0.4 units, turned 90 degrees at (-3, 4): vertical, x 110..130, y 180..380 from the top.
  Object& bar = scene.CreateObject("Bar");
  bar.GetTransform().SetLocalPosition({-3, 4, 0});
  bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
  bar.GetTransform().SetLocalScale({2, 0.2f, 1});
  auto& yb = bar.AddComponent<SpriteRenderer>(Sprites::White());
  yb.SetDrawMode(SpriteDrawMode::Sliced);
  yb.SetSize({2, 2});
  yb.SetColor(Color::Hex(0xFFFF00));

  // A green canvas panel at the bottom, 1080 x 200 reference units.
  Object& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Object& panel = scene.CreateObject("Panel", &canvas.GetTransform());
  auto& rt = panel.AddComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {1, 0});
  rt.SetPivot({0.5f, 0});
  rt.SetSizeDelta({0, 200});
  rt.SetAnchoredPosition({0, 0});
  panel.AddComponent<Image>().SetColor(Color::Hex(0x00FF00));

  scene.Frame();
  g->Draw(scene);
  PixelImage img;
  ASSERT_TRUE(Screenshot::Capture(scene, img));
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  // 50 px per unit here: red spans x 220..320, y 430..530 (from the top); blue x 295..345.
  EXPECT_TRUE(Near(img.At(240, 480), Color::Hex(0xFF0000)));
  EXPECT_TRUE(Near(img.At(310, 480), Color::Hex(0x0000FF)));
  EXPECT_TRUE(Near(img.At(100, 300), Color::Hex(0x102030)));
  EXPECT_TRUE(Near(img.At(270, 950), Color::Hex(0x00FF00)));  // canvas panel: the bottom 100 px
  EXPECT_TRUE(Near(img.At(270, 850), Color::Hex(0x102030)));
  EXPECT_TRUE(Near(img.At(120, 185), Color::Hex(0xFFFF00)));
  EXPECT_TRUE(Near(img.At(112, 375), Color::Hex(0xFFFF00)));
  EXPECT_TRUE(Near(img.At(105, 280), Color::Hex(0x102030)));
  EXPECT_TRUE(Near(img.At(120, 386), Color::Hex(0x102030)));

  // The PNG keeps the pixels and is 24-bit RGB.
  auto png = Screenshot::EncodePng(img);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[25], 2);  // IHDR colour type: truecolour without alpha
  EXPECT_EQ(png[24], 8);
  PixelImage back;
  ASSERT_TRUE(Screenshot::DecodePng(png, back));
  EXPECT_EQ(back.rgb, img.rgb);

  if (const char* dir = std::getenv("QV_TEST_TMP")) {
    std::filesystem::create_directories(dir);
    Screenshot::Save(scene, std::filesystem::path(dir) / "render_scene.png");
  }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The game's own art, a Greek world text, a sliced label, a canvas panel with a button and a burst.
TEST(RenderScene, ArtAndTextScene) {
  log::SetConsole(false);
  Scene scene(Config(540, 960));
  auto g = Graphics::CreateSoftware(540, 960);
  ASSERT_TRUE(g);
  g->Attach(scene);
  auto& sprites = scene.Service<Sprites>();

  Object& sky = scene.CreateObject("Sky");
  sky.AddComponent<SpriteRenderer>(sprites.Get("Art/Backdrop/sky"));
  sky.GetComponent<SpriteRenderer>()->SetSortingOrder(-10);
  Object& disc = scene.CreateObject("Disc");
  disc.GetTransform().SetLocalPosition({0, -5, 0});
  disc.AddComponent<SpriteRenderer>(sprites.Get("Art/Wheel/disc"));
  for (int i = 0; i < 5; ++i) {
    Object& tile = scene.CreateObject("Tile", &disc.GetTransform());
    const float a = i * 72 * kDeg2Rad;
    tile.GetTransform().SetLocalPosition({std::sin(a) * 2.6f, std::cos(a) * 2.6f, 0});
    auto& sr = tile.AddComponent<SpriteRenderer>(sprites.Get("Art/Wheel/letter"));
    sr.SetSortingOrder(2);
    Object& label = scene.CreateObject("Label", &tile.GetTransform());
    auto& tr = label.AddComponent<TextRenderer>(std::string(1, "ABCDE"[i]) == "A" ? "Α" : (i == 1 ? "Ω" : (i == 2 ? "Ξ" : (i == 3 ? "Λ" : "Σ"))), 9);
    tr.SetColor(Color::Hex(0x4A2E83));
    tr.SetSortingOrder(3);
  }
  Object& word = scene.CreateObject("Word");
  word.GetTransform().SetLocalPosition({0, 0, 0});
  auto& lab = word.AddComponent<SpriteRenderer>(sprites.Get("Art/Wheel/label_correct"));
  lab.SetDrawMode(SpriteDrawMode::Sliced);
  lab.SetSize({5, 0.96f});
  lab.SetSortingOrder(4);
  auto& wt = scene.CreateObject("Label", &word.GetTransform()).AddComponent<TextRenderer>("ΚΟΡΒΑΝΗ <color=yellow>λέξη</color>", 6);
  wt.SetSortingOrder(5);
  Object& coin = scene.CreateObject("Coin");
  coin.GetTransform().SetLocalPosition({3, 3, 0});
  coin.GetTransform().SetLocalEulerAngles({0, 0, 30});
  coin.AddComponent<SpriteRenderer>(sprites.Get("Art/Icons/coin")).SetSortingOrder(6);
  auto& tilted = scene.CreateObject("Tilted", &coin.GetTransform()).AddComponent<TextRenderer>("+25", 5);
  tilted.GetTransform().SetLocalPosition({0, -1, 0});
  tilted.SetSortingOrder(7);
  tilted.SetColor(Color::Hex(0xE07612));
  Object& burst = scene.CreateObject("Burst");
  burst.GetTransform().SetLocalPosition({-2, 3, 0});
  ParticleSettings ps;
  ps.sprite = sprites.Get("Art/Grid/sparkle");
  ps.gravity = {0, -2};
  ps.startSize = 0.5f;
  burst.AddComponent<ParticleSystem>(ps).SetSortingOrder(6);

  Object& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Object& panel = scene.CreateObject("Panel", &canvas.GetTransform());
  auto& prt = panel.AddComponent<RectTransform>();
  prt.SetAnchors({0.5f, 1}, {0.5f, 1});
  prt.SetPivot({0.5f, 1});
  prt.SetSizeDelta({900, 420});
  prt.SetAnchoredPosition({0, -120});
  auto& pim = panel.AddComponent<Image>();
  pim.SetSprite(sprites.Get("Art/Popups/panel"));
  pim.SetType(Image::Type::Sliced);
  Object& title = scene.CreateObject("Title", &panel.GetTransform());
  auto& trt = title.AddComponent<RectTransform>();
  trt.SetAnchors({0, 1}, {1, 1});
  trt.SetPivot({0.5f, 1});
  trt.SetSizeDelta({-80, 200});
  trt.SetAnchoredPosition({0, -30});
  auto& tt = title.AddComponent<Text>();
  tt.SetText("Καλώς ήρθατε! Βρείτε όλες τις <b>λέξεις</b> και <link=\"p\"><color=#3D9BF5>μάθετε</color></link>");
  tt.SetFontSize(56);
  tt.SetColor(Color::Hex(0x4A2E83));
  Object& button = scene.CreateObject("Button", &panel.GetTransform());
  auto& brt = button.AddComponent<RectTransform>();
  brt.SetAnchors({0.5f, 0}, {0.5f, 0});
  brt.SetSizeDelta({360, 136});
  brt.SetAnchoredPosition({0, 100});
  auto& bim = button.AddComponent<Image>();
  bim.SetSprite(sprites.Get("Art/Buttons/pill_green"));
  bim.SetType(Image::Type::Sliced);
  button.AddComponent<UIButton>();
  Object& capObj = scene.CreateObject("Text", &button.GetTransform());
  auto& capRt = capObj.AddComponent<RectTransform>();
  capRt.SetAnchors({0, 0}, {1, 1});
  capRt.SetSizeDelta({0, 0});
  auto& cap = capObj.AddComponent<Text>();
  cap.SetText("ΠΑΙΞΕ");
  cap.SetFontSize(60);

  scene.RunFrames(12);
  g->Draw(scene);
  if (const char* dir = std::getenv("QV_TEST_TMP")) {
    std::filesystem::create_directories(dir);
    Screenshot::Save(scene, std::filesystem::path(dir) / "art_scene.png");
  }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(RenderScene, ScreenshotNeedsGraphicsAndEitherMayDieFirst) {
  log::SetConsole(false);
  LogCapture cap;
  auto scene = std::make_unique<Scene>(Config(64, 64));
  PixelImage img;
  EXPECT_FALSE(Screenshot::Capture(*scene, img));
  EXPECT_TRUE(cap.ContainsSubstring("Screenshot failed: the scene is not being drawn"));
  EXPECT_TRUE(Screenshot::CapturePng(*scene).empty());

  auto g = Graphics::CreateSoftware(64, 64);
  g->Attach(*scene);
  scene->Frame();
  g->Draw(*scene);
  EXPECT_TRUE(Screenshot::Capture(*scene, img));
  scene.reset();  // the scene goes first: the graphics must not reach back into it
  g.reset();

  auto scene2 = std::make_unique<Scene>(Config(32, 32));
  auto g2 = Graphics::CreateSoftware(32, 32);
  g2->Attach(*scene2);
  g2.reset();  // the graphics go first: the scene no longer finds them
  EXPECT_FALSE(Screenshot::Capture(*scene2, img));
}

// Headless runs draw on demand: a capture of a frame nobody drew draws it there and then, and shows
// the scene as it is now.
TEST(RenderScene, ACaptureOnDemandDrawsTheFrameItReads) {
  log::SetConsole(false);
  Scene scene(Config(64, 64));
  auto g = Graphics::CreateSoftware(64, 64);
  g->Attach(scene);
  Display& display = scene.Service<Display>();
  display.SetDrawOnDemand(true);
  scene.GetCamera().SetBackgroundColor(Color::Hex(0xff0000));
  scene.Frame();
  PixelImage img;
  ASSERT_TRUE(Screenshot::Capture(scene, img));
  EXPECT_TRUE(Near(img.At(10, 10), Color::Hex(0xff0000)));
  EXPECT_EQ(display.DrawnFrame(), scene.GetTime().frameCount);
  // A later frame, not drawn: the capture draws it anew.
  scene.GetCamera().SetBackgroundColor(Color::Hex(0x0000ff));
  scene.Frame();
  ASSERT_TRUE(Screenshot::Capture(scene, img));
  EXPECT_TRUE(Near(img.At(10, 10), Color::Hex(0x0000ff)));
  // Without drawing on demand a capture reads what was drawn last.
  display.SetDrawOnDemand(false);
  scene.GetCamera().SetBackgroundColor(Color::Hex(0x00ff00));
  scene.Frame();
  ASSERT_TRUE(Screenshot::Capture(scene, img));
  EXPECT_TRUE(Near(img.At(10, 10), Color::Hex(0x0000ff)));
}

}  // namespace
}  // namespace eng
