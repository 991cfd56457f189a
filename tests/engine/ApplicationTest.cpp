// The application's own run, headless, in this process.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/FixedStep.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TextInternal.h"

namespace {

namespace fs = std::filesystem;

std::atomic<int> gForks{0};  // fork() calls in this process
void CountFork() { ++gForks; }

// Sets (or, with nothing, removes) an environment variable while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

fs::path TestDir(const std::string& name) {
  const char* env = std::getenv("QV_TEST_TMP");
  const fs::path root = env && *env ? fs::path(env) : fs::temp_directory_path() / "qv_tests";
  const fs::path dir = root / (name + "." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

int RunOneFrame(const fs::path& dir) {
  eng::AppConfig config;
  config.headless = true;
  config.frames = 1;
  config.dataDir = dir / "data";
  config.cacheDir = dir / "cache";
  eng::Application app(config);
  return app.Run([](eng::Scene&) {});
}

// Exit status of one run in a process of its own: 0 when it went well, 1 when the run failed, 2
// when something was forked, 3 when the bus's address was changed.
[[noreturn]] void RunExpectingNoBus(const fs::path& dir, const std::optional<std::string>& address) {
  pthread_atfork(CountFork, nullptr, nullptr);
  gForks = 0;
  const int status = RunOneFrame(dir);
  const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const bool same = after ? address == after : !address;
  std::_Exit(status != 0 ? 1 : gForks != 0 ? 2 : same ? 0 : 3);
}

// With a display named and no session bus to be found, libdbus would start one for the libraries
// that ask (dbus-launch, then a dbus-daemon that outlives the game). Nothing may be forked for it,
// and the user's environment is left as it was for the programs the game starts. Each case runs in
// a fresh process: a library that found no bus does not look again.
TEST(Application, StartsNoSessionBus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  eng::log::SetConsole(false);
  struct Case {
    const char* name;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"no address", std::nullopt},
      {"an empty address", ""},
      {"an address of no bus", "unix:path=/nonexistent/qv-test-bus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = TestDir("Application.StartsNoSessionBus");
    fs::create_directories(dir / "run");
    ScopedEnv display("DISPLAY", ":4711");
    ScopedEnv runtime("XDG_RUNTIME_DIR", (dir / "run").string());
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", c.address);
    EXPECT_EXIT(RunExpectingNoBus(dir, c.address), testing::ExitedWithCode(0), "");
  }
}

TEST(FixedStep, PaysOutTheTimeOfDisplayFramesInWholeStepsWithABound) {
  constexpr double kStep = eng::FixedStep::kStep;
  struct Case {
    const char* name;
    std::vector<double> frames;  // seconds each display frame took
    std::vector<int> steps;      // steps due after each
  };
  const Case cases[] = {
      {"60 Hz", {kStep, kStep, kStep}, {1, 1, 1}},
      {"30 Hz", {2 * kStep, 2 * kStep}, {2, 2}},
      {"24 Hz: the rest is kept for later", {2.5 * kStep, 2.5 * kStep, 2.5 * kStep, 2.5 * kStep}, {2, 3, 2, 3}},
      {"faster than the steps", {0.4 * kStep, 0.4 * kStep, 0.4 * kStep}, {0, 0, 1}},
      {"a stall moves on by the bound and drops the rest", {3.0, kStep, 0.5 * kStep}, {6, 1, 0}},
      {"a clock going back counts as no time", {-1.0, kStep}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::FixedStep pace;
    std::vector<int> got;
    for (double f : c.frames) got.push_back(pace.Advance(f));
    EXPECT_EQ(got, c.steps);
  }
  eng::FixedStep pace;
  pace.Advance(0.25 * kStep);
  EXPECT_NEAR(pace.UntilNextStep(), 0.75 * kStep, 1e-12);
}

// A display whose frames take the time the script gives; a wait for the next step is honoured at once.
class ScriptedClock final : public eng::LoopClock {
 public:
  explicit ScriptedClock(std::function<double(int frame)> frameTime) : frameTime_(std::move(frameTime)) {}
  double Now() override { return now_ += frameTime_(frame_++); }
  void WaitUntil(double t) override {
    ++waits;
    if (t > now_) now_ = t;
  }
  int waits = 0;

 private:
  std::function<double(int)> frameTime_;
  int frame_ = 0;
  double now_ = 0;
};

struct StepRecorder : eng::Component {
  std::vector<float>* deltas = nullptr;
  double* gameTime = nullptr;
  void Update() override {
    deltas->push_back(GetScene().GetTime().unscaledDeltaTime);
    *gameTime = GetScene().GetTime().unscaledTime;
  }
};

// The loop a window runs, on a clock of the test's: the logic moves in steps of 1/60 s whatever the
// display's rate, and each display frame is drawn once.
TEST(Application, StepsTheLogicAtAFixedRateAndDrawsOnceADisplayFrame) {
  eng::log::SetConsole(false);
  constexpr double kStep = eng::FixedStep::kStep;
  constexpr long kSteps = 60;
  struct Case {
    const char* name;
    std::function<double(int)> frameTime;  // null: the headless run's own clock
    long drawn;                            // display frames for the 60 steps
    bool waits;                            // the loop waited for steps
  };
  const Case cases[] = {
      {"headless", nullptr, 60, true},
      {"60 Hz", [](int) { return kStep; }, 60, false},
      {"30 Hz", [](int) { return 2 * kStep; }, 30, false},
      {"24 Hz", [](int) { return 2.5 * kStep; }, 24, false},
      {"144 Hz: each frame waits for its step", [](int) { return 1 / 144.0; }, 60, true},
      {"a stall of 3 s costs 0.1 s", [](int f) { return f == 10 ? 3.0 : kStep; }, 55, false},
  };
  // Run's own loop, and the same run driven frame by frame from outside (as a page's loop does).
  for (bool outside : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (outside ? ", the loop outside" : ""));
      const fs::path dir = TestDir("Application.StepsTheLogicAtAFixedRate");
      eng::AppConfig config;
      config.headless = true;
      config.draw = true;
      config.width = 90;
      config.height = 160;
      config.frames = kSteps;
      config.dataDir = dir / "data";
      config.cacheDir = dir / "cache";
      std::shared_ptr<ScriptedClock> clock;
      if (c.frameTime) config.clock = clock = std::make_shared<ScriptedClock>(c.frameTime);
      std::vector<float> deltas;
      double gameTime = 0;
      eng::Application app(config);
      auto setup = [&](eng::Scene& scene) {
        auto& probe = scene.CreateObject("Probe").AddComponent<StepRecorder>();
        probe.deltas = &deltas;
        probe.gameTime = &gameTime;
      };
      if (outside) {
        ASSERT_EQ(app.Start(setup), 0);
        long calls = 1;
        while (app.Frame()) ++calls;
        EXPECT_EQ(calls, c.drawn) << "one call a display frame";
        EXPECT_FALSE(app.Frame()) << "done stays done";
        app.Finish();
        app.Finish();
        EXPECT_EQ(app.GetScene(), nullptr);
      } else {
        ASSERT_EQ(app.Run(setup), 0);
      }
      EXPECT_EQ(app.Frames(), kSteps);
      EXPECT_EQ(app.DrawnFrames(), c.drawn);
      ASSERT_EQ(deltas.size(), static_cast<size_t>(kSteps));
      for (float d : deltas) ASSERT_EQ(d, static_cast<float>(kStep));
      EXPECT_NEAR(gameTime, 1.0, 1e-6);
      if (clock) {
        EXPECT_EQ(clock->waits > 0, c.waits);
      }
    }
}

// The first frame comes at once: its step does not wait a step's time after the scene is built.
TEST(Application, TheFirstFrameRunsItsStepWithoutWaiting) {
  eng::log::SetConsole(false);
  const fs::path dir = TestDir("Application.TheFirstFrame");
  eng::AppConfig config;
  config.headless = true;
  config.width = 90;
  config.height = 160;
  config.frames = 1;
  config.dataDir = dir / "data";
  config.cacheDir = dir / "cache";
  auto clock = std::make_shared<ScriptedClock>([](int) { return 0.0; });  // no time passes
  config.clock = clock;
  eng::Application app(config);
  ASSERT_EQ(app.Run([](eng::Scene&) {}), 0);
  EXPECT_EQ(app.Frames(), 1);
  EXPECT_EQ(clock->waits, 0);
}

// The font cache is process-wide: the engine's teardown closes what a run opened, and a later run
// (or a later measure) opens the fonts again.
TEST(Application, TeardownClosesTheFontsAndTextMeasuresAfterwards) {
  const fs::path dir = TestDir("Application.TeardownClosesTheFonts");
  const float width = eng::textinternal::Width("Καλημέρα", false, 40);
  ASSERT_GT(width, 0.0f);
  ASSERT_GT(eng::textinternal::OpenFonts(), 0);
  EXPECT_EQ(RunOneFrame(dir), 0);
  EXPECT_EQ(eng::textinternal::OpenFonts(), 0) << "closed at teardown";
  EXPECT_FLOAT_EQ(eng::textinternal::Width("Καλημέρα", false, 40), width);
  EXPECT_GT(eng::textinternal::OpenFonts(), 0);
}

}  // namespace
