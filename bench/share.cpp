// Ask a friend on the level screen of a 1080 × 1920 screen. ShareFrames runs whole shares the way a
// window does (the main loop goes on while the worker encodes and writes) and reports the main loop's
// frames during a share (median, and the median over shares of the longest one: the frame that reads
// the screen back) beside plain frames; EncodePng is the work the worker takes off the main loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTiming.h"
#include "content/MainScene.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "services/ShareManager.h"
#include "state/Persistency.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// The level screen of a seven-letter level, drawn every frame as in a window.
struct World {
  fs::path dir;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::Graphics> graphics;
  World() {
    eng::log::SetConsole(false);
    dir = fs::temp_directory_path() / ("qv_bench_share." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Shared::ClosePersistency();
    Persistency::SetDataPath(dir);
    Shared::Persistency().SetCurrentLevel(1500);
    eng::SceneConfig config;
    config.headless = false;  // the frames go on while the worker encodes, as in a window
    config.screen = {kWidth, kHeight, {0, 0, kWidth, kHeight}};
    scene = std::make_unique<eng::Scene>(config);
    scene->GetPaths().SetPersistentDataPath(dir);
    scene->GetPaths().SetTemporaryCachePath(dir / "cache");
    graphics = eng::Graphics::CreateSoftware(kWidth, kHeight);
    graphics->Attach(*scene);
    BuildMainScene(*scene);
    scene->Service<ShareManager>().SetShareSheet(std::make_unique<platform::RecordingShareSheet>());
    for (int i = 0; i < 600 && !Manager::GetInstance()->currentState; ++i) scene->Frame();
    Manager::GetInstance()->DisplayState(Manager::STATE_GAME);
    scene->RunFrames(3);
  }
  ~World() {
    scene.reset();
    Shared::ClosePersistency();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // One frame as the application runs it; its wall time in ms.
  double Frame() { return benchsupport::TimedFrame(*scene, *graphics); }
};

using benchsupport::Median;

void BM_ShareFrames(benchmark::State& state) {
  World w;
  for (int i = 0; i < 60; ++i) w.Frame();  // first uploads of every texture
  std::vector<double> plain, during, longest;
  long frames = 0, shares = 0;
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) plain.push_back(w.Frame());
    ShareManager& share = w.scene->Service<ShareManager>();
    share.ShareHelp();
    double top = 0;
    while (share.Busy()) {
      during.push_back(w.Frame());
      top = std::max(top, during.back());
      ++frames;
    }
    longest.push_back(top);
    ++shares;
  }
  state.counters["plain_frame_median_ms"] = Median(plain);
  state.counters["plain_frame_max_ms"] = *std::max_element(plain.begin(), plain.end());
  state.counters["share_frame_median_ms"] = Median(during);
  state.counters["share_longest_frame_median_ms"] = Median(longest);
  state.counters["frames_per_share"] = static_cast<double>(frames) / static_cast<double>(std::max(1L, shares));
}
BENCHMARK(BM_ShareFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EncodePng(benchmark::State& state) {
  World w;
  w.Frame();
  eng::PixelImage img;
  w.graphics->ReadPixels(img);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = eng::Screenshot::EncodePng(img).size();
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

}  // namespace
