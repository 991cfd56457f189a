// The grid as drawn: an empty tile shows where a letter goes, a filled tile shows its letter.
// QV_GRID_SHOT=file.png keeps the frame for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/Graphics.h"
#include "content/Palette.h"
#include "engine/Screenshot.h"
#include "engine/SpriteRenderer.h"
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
    const eng::Vec2 p = grid.At(row, column)->letterContainer->GetTransform().Position().XY();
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

// WCAG contrast ratio of two colours.
float Contrast(eng::Color a, eng::Color b) {
  auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  auto lum = [&](eng::Color c) { return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b); };
  const float la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A cloud drifting behind the grid must not wipe out its empty tiles: over every colour of the
// backdrop some part of the tile's edge stands out clearly from what is behind it.
TEST(GridLook, EmptyTilesKeepTheirEdgeOverEveryPartOfTheBackdrop) {
  World world({ThreeByFive()}, {540, 960});
  auto graphics = eng::Graphics::CreateSoftware(540, 960);
  ASSERT_TRUE(graphics);
  graphics->Attach(world.Scene());
  Crossword& grid = world.CreateGrid();
  grid.GetTransform().SetLocalPosition({-grid.GetSize().x / 2, grid.GetSize().y / 2, 0});
  world.Run(0.1);
  const eng::Vec2 cell = grid.At(2, 3)->letterContainer->GetTransform().Position().XY();
  const float half = grid.At(2, 3)->letterContainer->letterContainer->GetComponent<eng::SpriteRenderer>()->GetBounds().extents.x;

  const std::pair<const char*, palette::Rgba> backdrop[] = {
      {"sky top", palette::kSkyTop},
      {"sky middle", palette::kSkyMiddle},
      {"sky bottom", palette::kSkyBottom},
      {"horizon", palette::kSkyHorizon},
      {"cloud", palette::kCloud},
      {"cloud shade", palette::kCloudShade},
      {"far mountain", palette::kMountainFar},
      {"near mountain", palette::kMountainNear},
      {"snow", palette::kMountainSnow},
      {"light tree", palette::kTreeLight},
      {"dark tree", palette::kTreeDark},
      {"meadow", palette::kMeadow},
  };
  for (const auto& [name, colour] : backdrop) {
    const eng::Color behind{colour.R(), colour.G(), colour.B(), 1};
    world.Scene().GetCamera().SetBackgroundColor(behind);
    graphics->Draw(world.Scene());
    eng::PixelImage image;
    ASSERT_TRUE(eng::Screenshot::Capture(world.Scene(), image));
    // Across the tile's left edge, from just outside it to a quarter of the way in.
    float best = 0;
    for (float x = cell.x - half - 0.1f; x <= cell.x - half / 2; x += 0.01f)
      best = std::max(best, Contrast(image.At(static_cast<int>(270 + 50 * x), static_cast<int>(480 - 50 * cell.y)), behind));
    EXPECT_GE(best, 2.0f) << "the empty tile fades into the " << name;
  }
}

}  // namespace
}  // namespace gridtest
