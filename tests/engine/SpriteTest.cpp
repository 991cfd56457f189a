/*
 * Runs the sprite service and the sprite renderer against small SVG files written to disk for each
 * test. The fixture builds a resource folder holding an art list, usable drawings and damaged
 * ones, then opens a scene on it. The tests ask that scene's sprite service for sprites by path
 * and check the size, pivot and border they carry. The later tests hand such sprites to renderers
 * and check the bounds, and finally the pixels drawn by a software target.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scene and a freshly written resource folder, so a file or definition
// added by one test is not seen by the next.
class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsole(false);
    const char* env = std::getenv("QV_TEST_TMP");
    // The process id keeps test processes that run at the same time out of each other's folder. An
    // unset or empty variable falls back to the system's temporary directory.
    root = (env && *env ? fs::path(env) : fs::temp_directory_path()) / ("sprites." + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Art" / "Ui");
    Write("Art/README.md",
          "| file | size (px) | nine-slice L,T,R,B | pivot | use |\n|---|---|---|---|---|\n"
          "| `Ui/bar.svg` | 64×40 | 18, 0, 18, 0 | 0, 0.5 | line |\n"
          "| `Ui/plain.svg` | 100×50 | - | 0.5, 1 | bottom pivot |\n");
    // Closes the opening tag that each caller leaves open, so size and data attributes can differ
    // while the drawing stays the same.
    const std::string body = R"(><rect width="100%" height="100%" fill="#FF0000"/></svg>)";
    Write("Art/Ui/bar.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="40")" + body);
    Write("Art/Ui/plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50")" + body);
    Write("Art/Ui/tagged.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" data-pivot="0.25 0.25" data-border="10 20 30 40")" + body);
    // The tag never ends, so this file fails as unterminated, before its bad width matters. The
    // next one is well closed and fails on its size instead.
    Write("Art/Ui/broken.svg", "<svg width=\"abc\"");
    Write("Art/Ui/sizeless.svg", "<svg width=\"abc\" height=\"-4\"></svg>");
    SceneConfig c;
    c.resources = root;
    scene = std::make_unique<Scene>(c);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  fs::path root;
  std::unique_ptr<Scene> scene;
};

TEST_F(SpriteTest, SizePivotAndBorderComeFromTheFileAndTheArtList) {
  auto& sprites = scene->Service<Sprites>();
  auto bar = sprites.Get("Art/Ui/bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->PixelSize(), (Vec2{64, 40}));
  // By default 100 pixels make one unit: 64 x 40 px gives 0.64 x 0.4.
  EXPECT_EQ(bar->Size(), (Vec2{0.64f, 0.4f}));
  EXPECT_EQ(bar->Pivot(), (Vec2{0, 0.5f}));
  EXPECT_EQ(bar->Border(), (SpriteBorder{18, 0, 18, 0}));
  EXPECT_EQ(sprites.Get("Art/Ui/bar.svg"), sprites.Get("Art/Ui/bar.svg"));  // cached

  auto plain = sprites.Get("Art/Ui/plain");
  EXPECT_EQ(plain->Pivot(), (Vec2{0.5f, 0}));  // list pivots are measured from the top
  EXPECT_FALSE(plain->Border().Any());

  auto tagged = sprites.Get("Art/Ui/tagged");
  EXPECT_EQ(tagged->PixelSize(), (Vec2{200, 100}));
  // The file's own pivot is measured from the top too: 0.25 down becomes 1 - 0.25 = 0.75 up.
  EXPECT_EQ(tagged->Pivot(), (Vec2{0.25f, 0.75f}));
  EXPECT_EQ(tagged->Border(), (SpriteBorder{10, 20, 30, 40}));

  // A definition replaces what an earlier Get returned for the same path. With 50 pixels per unit,
  // 100 x 50 px becomes 2 x 1, and the pivot is taken as given, without flipping.
  sprites.Define("Art/Ui/plain", SpriteMeta{{0, 0}, {1, 2, 3, 4}, 50});
  auto redefined = sprites.Get("Art/Ui/plain");
  EXPECT_EQ(redefined->Size(), (Vec2{2, 1}));
  EXPECT_EQ(redefined->Pivot(), (Vec2{0, 0}));
}

TEST_F(SpriteTest, MissingAndDamagedFilesAreLoggedAndGiveNull) {
  LogCapture cap;
  auto& sprites = scene->Service<Sprites>();
  EXPECT_EQ(sprites.Get("Art/Ui/nothing"), nullptr);
  EXPECT_TRUE(cap.ContainsSubstring("Sprite Art/Ui/nothing cannot be loaded"));
  EXPECT_EQ(sprites.Get("Art/Ui/broken"), nullptr);
  EXPECT_TRUE(cap.ContainsSubstring("Sprite Art/Ui/broken is damaged: unterminated <svg> element"));
  EXPECT_EQ(sprites.Get("Art/Ui/sizeless"), nullptr);
  EXPECT_TRUE(cap.ContainsSubstring("Sprite Art/Ui/sizeless is damaged: no usable width and height"));
  EXPECT_EQ(sprites.Get("../outside"), nullptr);

  // A renderer without a sprite draws nothing and has empty bounds at its position.
  auto g = Graphics::CreateSoftware(64, 64);
  g->Attach(*scene);
  Object& o = scene->CreateObject("Empty");
  o.GetTransform().SetLocalPosition({1, 2, 0});
  auto& r = o.AddComponent<SpriteRenderer>(nullptr);
  EXPECT_EQ(r.GetBounds().extents, Vec3{});
  scene->Frame();
  g->Draw(*scene);
}

TEST_F(SpriteTest, BoundsFollowRotationScaleAndSlicedSize) {
  auto& sprites = scene->Service<Sprites>();
  Object& o = scene->CreateObject("S");
  auto& r = o.AddComponent<SpriteRenderer>(sprites.Get("Art/Ui/plain"));  // 1 x 0.5, pivot bottom centre
  Bounds b = r.GetBounds();
  // With the pivot on the bottom edge, the centre lies half the height above the object: 0.5 / 2 =
  // 0.25.
  EXPECT_NEAR(b.center.y, 0.25f, 1e-5);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5);
  EXPECT_NEAR(b.extents.y, 0.25f, 1e-5);

  o.GetTransform().SetLocalScale({2, 3, 0});
  b = r.GetBounds();
  EXPECT_NEAR(b.extents.x, 1.0f, 1e-5);
  EXPECT_NEAR(b.extents.y, 0.75f, 1e-5);

  o.GetTransform().SetLocalEulerAngles({0, 0, 90});  // 2 wide, 1.5 high -> turned: 1.5 wide, 2 high
  b = r.GetBounds();
  EXPECT_NEAR(b.extents.x, 0.75f, 1e-5);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-5);
  // Before the turn the centre was at (0, 0.75), and a quarter turn counter-clockwise takes it to
  // (-0.75, 0).
  EXPECT_NEAR(b.center.x, -0.75f, 1e-5);  // the pivot stays at the origin

  o.GetTransform().SetLocalEulerAngles({});
  o.GetTransform().SetLocalScale({1, 1, 1});
  r.SetDrawMode(SpriteDrawMode::Sliced);
  EXPECT_EQ(r.Size(), (Vec2{1, 0.5f}));  // keeps the sprite's size until set
  r.SetSize({4, 2});
  b = r.GetBounds();
  EXPECT_NEAR(b.extents.x, 2, 1e-5);
  // The pivot still applies to the set size: a height of 2 above a bottom pivot puts the centre at
  // 1.
  EXPECT_NEAR(b.center.y, 1, 1e-5);
  r.SetDrawMode(SpriteDrawMode::Simple);  // the size only counts when sliced
  EXPECT_NEAR(r.GetBounds().extents.x, 0.5f, 1e-5);
}

TEST_F(SpriteTest, SlicedSpriteKeepsItsBordersWhenStretched) {
  scene->GetCamera().SetOrthographicSize(1);  // 100 px per unit on a 200 x 200 target
  scene->GetCamera().SetScreen({200, 200, {0, 0, 200, 200}});
  scene->GetCamera().SetBackgroundColor(Color::Black());
  Write("Art/Ui/frame.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" data-border="10 10 10 10">)"
        R"(<rect width="40" height="40" fill="#0000FF"/><rect x="10" y="10" width="20" height="20" fill="#FFFFFF"/></svg>)");
  auto g = Graphics::CreateSoftware(200, 200);
  g->Attach(*scene);
  auto& r = scene->CreateObject("F").AddComponent<SpriteRenderer>(scene->Service<Sprites>().Get("Art/Ui/frame"));
  r.SetDrawMode(SpriteDrawMode::Sliced);
  // Centred on the 200 px target, the square covers 20 to 180 on both axes. A plain stretch by 4
  // would widen the border to 40 px and turn the pixel at x = 35 blue.
  r.SetSize({1.6f, 1.6f});  // 160 px: 10 px blue border, white inside
  scene->Frame();
  g->Draw(*scene);
  PixelImage px;
  ASSERT_TRUE(g->ReadPixels(px));
  EXPECT_EQ(px.At(25, 100), Color::Hex(0x0000FF));  // inside the left border (x 20..30)
  EXPECT_EQ(px.At(35, 100), Color::White());
  // Near the far edge on y the border covers 170 to 180, so 175 is blue.
  EXPECT_EQ(px.At(100, 175), Color::Hex(0x0000FF));
  EXPECT_EQ(px.At(100, 100), Color::White());
  EXPECT_EQ(px.At(15, 100), Color::Black());
}

}  // namespace
}  // namespace eng
