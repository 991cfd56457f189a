#pragma once
// Frame timings for the benchmarks that watch the main loop while a service works beside it.
#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Scene.h"

namespace benchsupport {

// One frame as the application runs it (step, draw, end of frame); its wall time in ms.
inline double TimedFrame(eng::Scene& scene, eng::Graphics& graphics) {
  const auto t0 = std::chrono::steady_clock::now();
  scene.Step(1.0f / 60);
  graphics.Draw(scene);
  scene.EndFrame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace benchsupport
