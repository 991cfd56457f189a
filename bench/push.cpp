// The bonus reminder on the home screen of a 1080 × 1920 screen. ReminderFrames reports the main
// loop's frames while a post hangs on an endpoint that never answers (an HTTP server on 127.0.0.1
// that holds its answer) beside plain frames; Schedule is what one ScheduleNotificationForBonus costs
// the main loop, on this machine or to an endpoint; PostRoundTrip is a whole post to an endpoint that
// answers at once, the worker's part included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTiming.h"
#include "content/MainScene.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "platform/DeploymentSettings.h"
#include "platform/PushDesktop.h"
#include "services/NotificationsManager.h"
#include "state/Persistency.h"
#include "tests/support/FakeNotifier.h"
#include "tests/support/LoopbackHttpServer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// The home screen, drawn every frame as in a window, with the desktop push service posting to
// endpoint (empty: kept on this machine).
struct World {
  fs::path dir;
  DeploymentSettings shipped = Shared::DeploymentSettings();
  platform::DesktopPushService* push = nullptr;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::Graphics> graphics;
  explicit World(const std::string& endpoint) {
    eng::log::SetConsole(false);
    dir = fs::temp_directory_path() / ("qv_bench_push." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Shared::ClosePersistency();
    Persistency::SetDataPath(dir);
    Shared::DeploymentSettings().LoadText(R"({"level_cipher_key": )" +
                                              platform::JsonString(shipped.String("level_cipher_key").value_or("")) +
                                              R"(, "push_app_id": "qv-bench"})",
                                          "bench");
    platform::DesktopPushService::Config config;
    config.dataDir = dir;
    config.endpoint = endpoint;
    config.timeoutMs = 600000;
    config.notifier = std::make_unique<testsupport::FakeNotifier>(std::make_shared<testsupport::Desktop>());
    auto service = std::make_unique<platform::DesktopPushService>(std::move(config));
    push = service.get();
    Shared::NotificationsManager().SetService(std::move(service));
    eng::SceneConfig sc;
    sc.headless = false;
    sc.screen = {kWidth, kHeight, {0, 0, kWidth, kHeight}};
    scene = std::make_unique<eng::Scene>(sc);
    scene->GetPaths().SetPersistentDataPath(dir);
    graphics = eng::Graphics::CreateSoftware(kWidth, kHeight);
    graphics->Attach(*scene);
    BuildMainScene(*scene);
    for (int i = 0; i < 600 && !Manager::GetInstance()->currentState; ++i) scene->Frame();
    push->WaitIdle(std::chrono::seconds(10));
    scene->RunFrames(3);
  }
  ~World() {
    scene.reset();
    Shared::ResetNotificationsManagerForTests();
    Shared::ClosePersistency();
    Shared::DeploymentSettings() = shipped;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // One frame as the application runs it; its wall time in ms.
  double Frame() { return benchsupport::TimedFrame(*scene, *graphics); }
};

using benchsupport::Median;

void BM_ReminderFrames(benchmark::State& state) {
  testsupport::LoopbackHttpServer server(200, R"({"id": "late"})", /*hold=*/true);
  World w(server.Url());
  for (int i = 0; i < 60; ++i) w.Frame();
  std::vector<double> plain, during;
  for (int i = 0; i < 300; ++i) plain.push_back(w.Frame());
  Shared::NotificationsManager().ScheduleNotificationForBonus(21600);
  server.WaitForRequests(1);
  // The answer is held: every one of these frames runs with the post out.
  for (auto _ : state)
    for (int i = 0; i < 30; ++i) during.push_back(w.Frame());
  server.Release();
  state.counters["plain_frame_median_ms"] = Median(plain);
  state.counters["plain_frame_max_ms"] = *std::max_element(plain.begin(), plain.end());
  state.counters["hanging_post_frame_median_ms"] = Median(during);
  state.counters["hanging_post_frame_max_ms"] = *std::max_element(during.begin(), during.end());
}
BENCHMARK(BM_ReminderFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Schedule(benchmark::State& state) {
  const bool toEndpoint = state.range(0) != 0;
  testsupport::LoopbackHttpServer server(200, R"({"id": "1"})");
  World w(toEndpoint ? server.Url() : std::string());
  for (auto _ : state) {
    Shared::NotificationsManager().ScheduleNotificationForBonus(21600);
    state.PauseTiming();
    w.push->WaitIdle(std::chrono::seconds(10));
    Shared::NotificationsManager().Update();
    state.ResumeTiming();
  }
  state.SetLabel(toEndpoint ? "to an endpoint" : "on this machine");
}
BENCHMARK(BM_Schedule)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_PostRoundTrip(benchmark::State& state) {
  testsupport::LoopbackHttpServer server(200, R"({"id": "1"})");
  World w(server.Url());
  for (auto _ : state) {
    Shared::NotificationsManager().ScheduleNotificationForBonus(21600);
    w.push->WaitIdle(std::chrono::seconds(10));
    Shared::NotificationsManager().Update();
  }
}
BENCHMARK(BM_PostRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
