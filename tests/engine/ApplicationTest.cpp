// The application's own run, headless, in this process.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"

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

}  // namespace
