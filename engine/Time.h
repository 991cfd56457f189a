#pragma once
namespace eng {

// Frame clock. Scaled values follow timeScale; unscaled ones ignore it.
// The application steps the logic by a fixed 1/60 s in a window as headless (engine/FixedStep.h), so
// realtimeSinceStartup, the sum of unscaled steps, is what tests see in either.
struct Time {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  int frameCount = 0;
};

}  // namespace eng
