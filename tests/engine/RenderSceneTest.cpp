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
