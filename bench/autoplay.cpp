// Frames per second of a headless autoplay run: drawing only the frames someone needs (none here)
// against drawing every frame (--draw), over the same levels with the same seed, from a fresh save.
// Goal: without drawing at least 20 times the frames per second of with drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "board/AutoPlayer.h"
#include "content/MainScene.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "flow/Shared.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

constexpr int kLevels = 3;

void BM_AutoplayFrames(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  eng::log::SetConsole(false);
  const auto dir = std::filesystem::temp_directory_path() / ("qv_bench_autoplay." + std::to_string(::getpid()));
  long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    // The last run's save is finished (its writer drained) before its folder goes.
    Shared::ResetForTests();
    std::error_code gone;
    std::filesystem::remove_all(dir, gone);
    std::filesystem::create_directories(dir);
    eng::AppConfig config;
    config.headless = true;
    config.draw = draw;
    config.seed = 1;
    config.dataDir = config.cacheDir = dir;
    eng::Application app(config);
    std::chrono::steady_clock::time_point start, end;
    bool cleared = false;
    long played = 0;
    app.Run([&](eng::Scene& scene) {
      BuildMainScene(scene);
      AutoPlayer& player = scene.Service<AutoPlayer>();
      start = std::chrono::steady_clock::now();
      player.Play(kLevels, [&](int status, const std::string&) {
        end = std::chrono::steady_clock::now();
        cleared = status == 0;
        played = player.GetTally().frames;
        app.RequestQuit();
      });
    });
    if (!cleared) {
      state.SkipWithError("the autoplay run did not clear its levels");
      break;
    }
    const double s = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(s);
    frames += played;
    seconds += s;
  }
  Shared::ClosePersistency();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}
BENCHMARK(BM_AutoplayFrames)->ArgName("draw")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
