#pragma once
// Small helpers of the game's services.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Routine.h"

namespace eng {
class Scene;
}

struct Utils {
  // A routine: waits for the end of the frame, reads the drawn screen (24-bit RGB, screen width ×
  // height) and calls back with its PNG bytes, empty when nothing could be read. The PNG is encoded
  // off the main loop; the callback runs on it, a frame or more later (headless: the next frame).
  static eng::Routine GetScreenshot(eng::Scene& scene, std::function<void(std::vector<std::uint8_t>)> callback);
};
