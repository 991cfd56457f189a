#pragma once
namespace eng {

// Frame clock. Scaled values follow timeScale; unscaled ones ignore it.
// realtimeSinceStartup is wall time in a window and the sum of unscaled steps headless, so tests stay exact.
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
