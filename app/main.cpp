#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelFileCommands.h"
#include "app/Options.h"
#include "app/PageProbe.h"
#include "app/ResourcesCheck.h"
#include "board/AutoPlayer.h"
#include "content/MainScene.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "flow/Shared.h"
#include "platform/Browser.h"
#include "state/Persistency.h"
#include "state/SaveFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef QV_VERSION
#define QV_VERSION "dev"
#endif
#ifndef QV_APP_ID
#define QV_APP_ID "quorvane"
#endif

namespace {

// Autoplay from a chosen level: the save moves there, with nothing of another level left in it.
void StartAtLevel(Persistency& save, int level) {
  // A save already at this level keeps its found words and board, so the run goes on from there.
  if (save.CurrentLevel() == level) return;
  save.GetLevelWords().clear();
  save.SetBoardDump(std::nullopt);
  save.SetPendingWordLocation(std::nullopt);
  save.SetHintedLocations({});
  save.SetLevelLettersFoundWithMega({});
  save.SetCurrentLevel(level);
}

// Where the runs' log is kept when no --log is given: the XDG state folder. Runs append (two games at
// once both keep their lines); past a megabyte the file is set aside as .old and started afresh.
std::string DefaultLogFile() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path dir = state && *state ? std::filesystem::path(state)
                              : home && *home ? std::filesystem::path(home) / ".local" / "state"
                                              : std::filesystem::temp_directory_path();
  const std::filesystem::path file = dir / "quorvane" / "quorvane.log";
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > (1u << 20) && !ec)
    std::filesystem::rename(file, std::filesystem::path(file).concat(".old"), ec);
  return file.string();
}

// One run of the game, and what autoplay reports at its end.
struct GameRun {
  explicit GameRun(const Options& options) : opt(options), app(Configured(options)) {}

  // Headless runs launch nothing outside: an address the game would open is only logged.
  static eng::AppConfig Configured(const Options& opt) {
    if (opt.app.headless)
      platform::SetUrlOpener([](const std::string& url) {
        eng::log::Info("Headless: the address is not opened: " + url);
        return true;
      });
    // The desktop ties the window to its menu entry and icon by this class (X11) or app id (Wayland).
    ::setenv("SDL_VIDEO_X11_WMCLASS", QV_APP_ID, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", QV_APP_ID, 0);
    return opt.app;
  }

  void Build(eng::Scene& scene) {
    BuildMainScene(scene);
    // Chosen on the command line as in the settings: kept in the save for the next start.
    Persistency& saved = scene.Service<Persistency>();
    if (!opt.locale.empty() && saved.Locale() != opt.locale) saved.SetLocale(opt.locale);
    if (opt.largerLetters) saved.SetLargerLetters(true);
    if (opt.highContrast) saved.SetHighContrast(true);
    if (opt.reduceMotion) saved.SetReduceMotion(true);
    // A new player's first start in a window speaks the desktop's language when the game knows it;
    // later starts keep the saved one, and headless runs keep Greek, the same on every machine.
    if (opt.locale.empty() && !opt.app.headless && saved.FirstStart()) {
      const std::string desktop =
          LocaleOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
      if (!desktop.empty()) saved.SetLocale(desktop);
    }
  }

  std::function<void(eng::Scene&)> Setup() {
    started = std::chrono::steady_clock::now();
    if (opt.autoplay < 0) return [this](eng::Scene& scene) { Build(scene); };
    return [this](eng::Scene& scene) {
      Build(scene);
      if (opt.fromLevel > 0) StartAtLevel(scene.Service<Persistency>(), opt.fromLevel - 1);
      AutoPlayer& player = scene.Service<AutoPlayer>();
      player.Play(
          opt.autoplay,
          [this, &player](int s, const std::string& m) {
            finished = true;
            status = s;
            message = m;
            summary = player.Summary();
            app.RequestQuit();
          },
          opt.autoplayKeys);
    };
  }

  // The exit status once the loop has ended with ran; autoplay prints its summary line first.
  int End(int ran) {
    if (opt.autoplay < 0 || ran != 0) return ran;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char tail[96];
    std::snprintf(tail, sizeof tail, "; %.1f s of wall time, %ld frames drawn", wall, app.DrawnFrames());
    if (!finished) {
      std::fprintf(stderr, "quorvane: autoplay: stopped before %d level(s) were cleared\n", opt.autoplay);
      return 1;
    }
    line = "autoplay: " + summary + tail;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (status != 0) {
      std::fprintf(stderr, "quorvane: autoplay: %s\n", message.c_str());
      return status;
    }
    return 0;
  }

  Options opt;
  eng::Application app;
  std::chrono::steady_clock::time_point started;
  bool finished = false;
  int status = 1;
  std::string message, summary, line;
};

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, ReportToPage, (int status, const char* line, const char* title), {
  Module.qvExit = {status: status, line: UTF8ToString(line)};
  document.title = UTF8ToString(title);
  if (Module.qvStorage) Module.qvStorage.copy();
});
// clang-format on

// One display frame of the page. At the end, what the desktop does after its loop: the summary, the
// save closed; the outcome goes to the page's title and Module.qvExit for a test to read.
void PageFrame(void* arg) {
  auto* run = static_cast<GameRun*>(arg);
  const bool more = run->app.Frame();
  // For the page's figures: when the first picture reached the canvas.
  static bool drawn = false;
  if (!drawn && run->app.DrawnFrames() > 0) {
    drawn = true;
    EM_ASM(performance.mark('qv-first-frame'));
  }
  if (more) return;
  emscripten_cancel_main_loop();
  run->app.Finish();
  const int status = run->End(0);
  Shared::ClosePersistency();
  const std::string title = run->line.empty() ? std::string("Quor Vane") : run->line;
  ReportToPage(status, run->line.c_str(), title.c_str());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "quorvane: %s\nTry 'quorvane --help'.\n", parsed.error.c_str());
    return 2;
  }
  Options& opt = *parsed.options;
  if (opt.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("quorvane %s\n", QV_VERSION);
    return 0;
  }
  if (opt.printSave) {
    // Read-only: a damaged save is reported, never moved or replaced from here.
    auto dir = opt.app.dataDir.empty() ? eng::Paths().PersistentDataPath() : opt.app.dataDir;
    auto file = dir / Persistency::DUMP_FILE;
    std::string bytes, error, json;
    const savefile::FileResult read = savefile::ReadFile(file, bytes);
    // The reader's reason already names the file.
    if (!read.Ok()) {
      std::fprintf(stderr, "quorvane: no save to print: %s\n", read.error.c_str());
      return 1;
    }
    if (!savefile::ToJson(bytes, json, error)) {
      std::fprintf(stderr, "quorvane: cannot read %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    std::fputs(json.c_str(), stdout);
    return 0;
  }
  if (!opt.decryptLevelFile.empty() || !opt.encryptLevelFile.empty()) return RunLevelFileCommand(opt);
  // Without the resources every screen would be grey boxes and raw text ids: stop before anything opens.
  if (auto missing = MissingResources(opt.app.resourcesDir)) {
    std::fputs(missing->c_str(), stderr);
    return 1;
  }
  // The terminal tells a player what went wrong; the whole log goes to the file.
  if (!opt.verbose) eng::log::SetConsoleLevel(eng::LogLevel::Warning);
  if (!opt.logFile.empty()) {
    if (!eng::log::SetFile(opt.logFile)) {
      std::fprintf(stderr, "quorvane: cannot open log file %s\n", opt.logFile.c_str());
      return 2;
    }
  } else if (const std::string file = DefaultLogFile(); !eng::log::SetFile(file)) {
    std::fprintf(stderr, "quorvane: cannot open log file %s; the log goes to the terminal only\n", file.c_str());
  }

  // Which resources a run uses is the first thing to know when it finds none, installed or not.
  eng::log::Info("Resources: " +
                 (opt.app.resourcesDir.empty() ? eng::Resources::DefaultRoot() : opt.app.resourcesDir).string());

#ifdef __EMSCRIPTEN__
  // The browser owns the loop: main returns at once and the run lives on with the page.
  auto* run = new GameRun(opt);
  if (int status = run->app.Start(run->Setup())) return status;
  StartPageProbe(run->app);
  emscripten_set_main_loop_arg(PageFrame, run, 0, false);
  return 0;
#else
  // After the scene is gone (its last changes included), every save still under way reaches the disk.
  struct SaveOnExit {
    ~SaveOnExit() { Shared::ClosePersistency(); }
  } saveOnExit;
  GameRun run(opt);
  return run.End(run.app.Run(run.Setup()));
#endif
}
