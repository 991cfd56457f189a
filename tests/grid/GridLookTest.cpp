// The grid as drawn: an empty tile shows where a letter goes, a filled tile shows its letter.
// QV_GRID_SHOT=file.png keeps the frame for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "tests/grid/GridWorld.h"

namespace gridtest {
namespace {

float Luma(eng::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST(GridLook, EmptyAndFilledTilesReadApart) {
  World world({ThreeByFive()}, {540, 960});
  auto graphics = eng::Graphics::CreateSoftware(540, 960);
  ASSERT_TRUE(graphics);
  graphics->Attach(world.Scene());
  Crossword& grid = world.CreateGrid();
  grid.GetTransform().SetLocalPosition({-grid.GetSize().x / 2, grid.GetSize().y / 2, 0});
  grid.ValidateWord("ΑΒΓΔΕ", true);
  world.Run(2);  // letters shown, bursts over

  graphics->Draw(world.Scene());
  eng::PixelImage image;
  ASSERT_TRUE(eng::Screenshot::Capture(world.Scene(), image));
  if (const char* out = std::getenv("QV_GRID_SHOT")) eng::Screenshot::WriteFile(out, eng::Screenshot::EncodePng(image));

  // 50 pixels per world unit, the view centred on the origin.
  auto pixel = [&](int row, int column, float dx, float dy) {
    const eng::Vec2 p = grid.At(row, column)->letterContainer->GetTransform().Position().xy();
    return image.At(static_cast<int>(270 + 50 * (p.x + dx)), static_cast<int>(480 - 50 * (p.y + dy)));
  };
  const eng::Color sky = image.At(5, 5);
  const eng::Color emptyMiddle = pixel(2, 3, 0, 0);
  const eng::Color filledEdge = pixel(0, 1, 0.45f, 0.45f);
  // The empty tile stands out from the sky, and a filled tile from an empty one.
  EXPECT_GT(std::fabs(Luma(emptyMiddle) - Luma(sky)) + std::fabs(emptyMiddle.b - sky.b), 0.04f);
  EXPECT_GT(std::fabs(Luma(filledEdge) - Luma(emptyMiddle)), 0.1f);
  // The letter is dark on a light tile: some pixels near the middle are much darker than the tile.
  float darkest = 1;
  for (float dx = -0.3f; dx <= 0.3f; dx += 0.02f)
    for (float dy = -0.3f; dy <= 0.3f; dy += 0.02f) darkest = std::min(darkest, Luma(pixel(0, 1, dx, dy)));
  EXPECT_LT(darkest, Luma(filledEdge) - 0.4f);
}

}  // namespace
}  // namespace gridtest
