// The wheel as drawn on a phone-sized screen: a drag in progress must read clearly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/Palette.h"
#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "tests/board/WheelTestKit.h"

namespace {

using testkit::WheelTest;

bool Close(eng::Color a, palette::Rgba b, float tol = 12.0f / 255) {
  return std::fabs(a.r - b.R()) <= tol && std::fabs(a.g - b.G()) <= tol && std::fabs(a.b - b.B()) <= tol;
}

class WheelLook : public WheelTest {
 protected:
  void Shoot(const char* name) {
    scene.Frame();
    graphics->Draw(scene);
    ASSERT_TRUE(eng::Screenshot::Capture(scene, image));
    if (const char* dir = std::getenv("QV_TEST_TMP")) {
      std::filesystem::create_directories(dir);
      eng::Screenshot::Save(scene, std::filesystem::path(dir) / name);
    }
  }
  // Pixel of a world point (image rows from the top).
  eng::Color Pixel(eng::Vec3 world) const {
    const eng::Vec2 s = scene.GetCamera().WorldToScreenPoint(world);
    return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
  }

  std::unique_ptr<eng::Graphics> graphics = eng::Graphics::CreateSoftware(540, 960);
  eng::PixelImage image;
};

TEST_F(WheelLook, ADragShowsItsLinesHighlightsAndWord) {
  ASSERT_TRUE(graphics);
  graphics->Attach(scene);
  Build({"Λ", "Ο", "Γ", "Ι", "Κ", "Η", "Σ"});
  Shoot("wheel_idle.png");
  const eng::Vec3 mid = (At("Λ") + At("Ο")) * 0.5f;
  EXPECT_FALSE(Close(Pixel(mid), palette::kSelectionLine));

  Drag({"Λ", "Ο", "Γ"});
  pointer.Move((At("Γ") + At("Ι")) * 0.5f + eng::Vec3{0, 0.3f, 0});
  Shoot("wheel_drag.png");
  // The connector between the first two tiles is drawn in the line colour, halfway between them.
  EXPECT_TRUE(Close(Pixel(mid), palette::kSelectionLine));
  // An unselected tile still shows its white face (hover tints only the tile under the pointer).
  EXPECT_TRUE(Close(Pixel(At("Κ") + eng::Vec3{0.3f, -0.3f, 0}), palette::kWheelTile, 30.0f / 255));

  verdict = [](const std::string&) { return WordMarkUp::Correct; };
  pointer.Release(At("Γ"));
  scene.RunSeconds(0.3);
  Shoot("wheel_correct.png");
  // The verdict label sits above the board in its green.
  EXPECT_TRUE(Close(Pixel(board->ValidationDisplay()->GetTransform().Position() + eng::Vec3{0, -0.25f, 0}),
                    palette::kLabelCorrect, 30.0f / 255));
  graphics->Detach(scene);
}

}  // namespace
