#pragma once
// Waiting in a test for an outcome (a popup open, a tween over, a worker's answer taken up) rather
// than for a fixed time, so a test does not hang on how long things take today.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "services/PopupPaths.h"

namespace testsupport {

// Runs frames of the fixed step until `holds()` is true, for at most `maxSeconds` of game time, and
// says so; on failure the message names what did not happen:
//   ASSERT_TRUE(testsupport::RunUntil(scene, [&] { return popup->Shown(); }, "the popup opened"));
inline ::testing::AssertionResult RunUntil(eng::Scene& scene, const std::function<bool()>& holds, std::string_view what,
                                           double maxSeconds = 10) {
  const int frames = static_cast<int>(std::ceil(maxSeconds * 60 - 1e-6));
  for (int i = 0; i < frames; ++i) {
    if (holds()) return ::testing::AssertionSuccess();
    scene.Frame();
  }
  if (holds()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not within " << maxSeconds << " s of game time: " << what;
}

// A popup (or any object slid onto the screen) at rest: neither it nor its "MainContainer" moves.
inline bool AtRest(eng::Scene& scene, eng::Object& object) {
  const auto& tweens = scene.Service<eng::TweenRunner>();
  if (tweens.IsTweening(object)) return false;
  eng::Transform* container = object.GetTransform().Find(popuppaths::MAIN_CONTAINER);
  return !container || !tweens.IsTweening(container->GetObject());
}

}  // namespace testsupport
