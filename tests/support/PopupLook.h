#pragma once
// Pointer taps, on-screen rectangles and screenshots for the tests that look at popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/UI.h"

namespace testsupport {

// A tap with the real pointer on a canvas element's centre: pressed in one frame, released in the next.
inline void TapCentre(eng::Scene& scene, eng::Transform& element) {
  auto* rt = element.GetObject().GetComponent<eng::RectTransform>();
  ASSERT_NE(rt, nullptr);
  const eng::Vec2 p = rt->LocalToScreen(rt->GetRect().Center());
  scene.GetInput().PressPointer(p);
  scene.Frame();
  scene.GetInput().ReleasePointer(p);
  scene.Frame();
}

// The part's rectangle on the screen (pixels), or an empty one when it has no RectTransform.
inline eng::Rect ScreenRect(eng::Transform& t) {
  auto* rt = t.GetObject().GetComponent<eng::RectTransform>();
  if (!rt) return {};
  const eng::Rect r = rt->GetRect();
  const eng::Vec2 a = rt->LocalToScreen({r.x, r.y}), b = rt->LocalToScreen({r.x + r.width, r.y + r.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Draws the scene and captures it (that must work); when `dir` is set the PNG is written there as `file`.
inline void Shoot(eng::Scene& scene, eng::Graphics& graphics, const char* dir, const std::string& file) {
  graphics.Draw(scene);
  eng::PixelImage image;
  ASSERT_TRUE(eng::Screenshot::Capture(scene, image));
  if (!dir) return;
  std::filesystem::create_directories(dir);
  eng::Screenshot::WriteFile(std::filesystem::path(dir) / file, eng::Screenshot::EncodePng(image));
}

}  // namespace testsupport
