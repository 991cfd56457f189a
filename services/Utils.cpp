#include "services/Utils.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <future>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/Threads.h"

eng::Routine Utils::GetScreenshot(eng::Scene& scene, std::function<void(std::vector<std::uint8_t>)> callback) {
  co_await eng::WaitForEndOfFrame();
  eng::PixelImage image;
  if (!eng::Screenshot::Capture(scene, image)) {
    callback({});
    co_return;
  }
  std::vector<std::uint8_t> bytes;
  try {
    // Encoding a phone-sized frame takes tens of milliseconds: a worker below the main loop's priority does it.
    std::future<std::vector<std::uint8_t>> png = eng::RunAsync([pixels = std::move(image)] {
      if constexpr (eng::kThreads) ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
      return eng::Screenshot::EncodePng(pixels);
    });
    // A window goes on drawing meanwhile. A headless run has no one watching its frames and must do the
    // same on every run: it waits for the picture on the next frame.
    if (scene.Headless()) {
      co_await eng::NextFrame();
      png.wait();
    } else {
      co_await eng::WaitUntil([&png] { return png.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    }
    bytes = png.get();
  } catch (const std::exception& e) {
    eng::log::Error(std::string("Screenshot cannot be encoded: ") + e.what());
    bytes.clear();
  }
  callback(std::move(bytes));
}
