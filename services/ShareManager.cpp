#include "services/ShareManager.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>

#include "engine/Fail.h"
#include "engine/Files.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"
#include "engine/Threads.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/StringIds.h"
#include "services/Utils.h"

namespace {

// The whole file through a temporary one, so a picture of the same name is replaced at once; then
// all but the newest of the earlier pictures go. Runs on a worker: no log lines, the reason is
// handed back.
std::string WriteWhole(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A picture to hand over, not a save: not worth a disk sync.
  if (auto wrote = eng::files::WriteAtomically(file, data, {.mode = 0644, .sync = false}); !wrote.Ok())
    return wrote.error;
  ShareManager::RemoveOldPictures(file, ShareManager::KEEP_PICTURES);
  return {};
}

// A folder as the player reads it: the home folder as "~".
std::string ShownFolder(const std::filesystem::path& folder) {
  std::string path = folder.string();
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  std::string prefix = home;
  if (prefix.back() != '/') prefix += '/';
  if (path.rfind(prefix, 0) == 0) path = "~/" + path.substr(prefix.size());
  return path;
}

// The path as the player reads it: the home folder as "~", so it fits the message box, and the file name
// on a line of its own, so the box's wrapping never breaks it in two.
std::string Shown(const std::filesystem::path& file) {
  std::string folder = ShownFolder(file.parent_path());
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "\n" + file.filename().string();
}

}  // namespace

ShareManager::ShareManager(eng::Scene& scene)
    : _scene(scene), _clock([] { return std::time(nullptr); }) {
  if (scene.Headless()) _sheet = std::make_unique<platform::RecordingShareSheet>();
#ifdef __EMSCRIPTEN__
  else _sheet = std::make_unique<platform::PageShareSheet>();
#else
  else _sheet = std::make_unique<platform::DesktopShareSheet>();
#endif
}

ShareManager::~ShareManager() {
  if (_write.valid()) _write.wait();
}

void ShareManager::Init(eng::Component& routineHost) {
  _host = &routineHost;
  // The PNG encoder sets itself up on first use: here, on the main loop, not on a worker.
  eng::PixelImage one;
  one.width = one.height = 1;
  one.rgb.assign(3, 0);
  eng::Screenshot::EncodePng(one);
}

void ShareManager::SetShareSheet(std::unique_ptr<platform::ShareSheet> sheet) {
  if (sheet) _sheet = std::move(sheet);
}

void ShareManager::SetClock(std::function<std::time_t()> clock) {
  _clock = clock ? std::move(clock) : [] { return std::time(nullptr); };
}

std::string ShareManager::FileName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  return std::string("quor_vane_") + stamp + ".png";
}

bool ShareManager::IsPictureName(const std::string& name) {
  // Exactly what FileName makes: a picture the player named otherwise is theirs.
  constexpr std::string_view kPrefix = "quor_vane_", kSuffix = ".png";
  constexpr std::size_t kDigits = 14;
  if (name.size() != kPrefix.size() + kDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix))
    return false;
  return std::all_of(name.begin() + kPrefix.size(), name.end() - kSuffix.size(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

void ShareManager::RemoveOldPictures(const std::filesystem::path& current, std::size_t keep) {
  std::error_code ec;
  std::vector<std::filesystem::path> older;
  for (std::filesystem::directory_iterator it(current.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    // Only our own pictures, and never the one just made, whatever the clock did.
    if (p.filename() == current.filename() || !IsPictureName(p.filename().string())) continue;
    if (it->symlink_status(ec).type() == std::filesystem::file_type::regular) older.push_back(p);
  }
  if (keep == 0 || older.size() < keep) return;
  // The names carry their moment, so the newest sort last.
  std::sort(older.begin(), older.end());
  older.resize(older.size() - (keep - 1));
  for (const auto& p : older) std::filesystem::remove(p, ec);
}

void ShareManager::Raise(bool finished) {
  if (ScreenshotReadyEvent.HasSubscribers()) ScreenshotReadyEvent.Invoke(finished);
}

void ShareManager::ShareHelp() {
  eng::log::Info("ShareHelp");
  if (Busy()) {
    eng::log::Info("ShareHelp: the last picture is not handed over yet; ignored");
    return;
  }
  eng::Component* host = _host.Get();
  QV_FAIL_IF_VOID(!host, "ShareHelp: sharing is not set up (no object to capture on)");
  _stage = Stage::Capturing;
  Raise(false);
  // Headless runs draw only the frames someone needs: this one is.
  if (auto* display = _scene.FindService<eng::Display>()) display->RequestDraw();
  _capture = _scene.StartRoutine(*host, Utils::GetScreenshot(_scene, [this](std::vector<std::uint8_t> bytes) {
    OnScreenshotReady(std::move(bytes));
  }));
}

void ShareManager::OnScreenshotReady(std::vector<std::uint8_t> bytes) {
  _capture = 0;
  if (bytes.empty()) {
    eng::log::Error("ShareHelp: the screen could not be captured");
    _stage = Stage::Idle;
    Raise(true);
    Tell(StringIds::kShareFailed);
    return;
  }
  eng::log::Info("onScreenshotReady, total bytes: " + std::to_string(bytes.size()));
  Raise(true);
  _file = _scene.GetPaths().TemporaryCachePath() / FileName(_clock());
  _stage = Stage::Writing;
  try {
    _write = eng::RunAsync([file = _file, png = std::move(bytes)] {
      if constexpr (eng::kThreads) ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
      return WriteWhole(file, png);
    });
  } catch (const std::exception& e) {
    eng::log::Error("Share: the picture " + _file.string() + " cannot be written: " + e.what());
    _stage = Stage::Idle;
    Tell(StringIds::kShareFailed);
  }
}

void ShareManager::FinishWrite() {
  std::string reason;
  try {
    reason = _write.get();
  } catch (const std::exception& e) {
    reason = e.what();
  }
  _stage = Stage::Idle;
  if (!reason.empty()) {
    eng::log::Error("Share: the picture " + _file.string() + " cannot be written: " + reason);
    Tell(StringIds::kShareFailed);
    return;
  }
  eng::log::Info("temp file: " + _file.string());
  _sheet->Share({_file, SHARE_SUBJECT, SHARE_TEXT});
}

void ShareManager::Update() {
  // A capture whose object went away before the end of its frame: nothing will come of it.
  if (_stage == Stage::Capturing && !_scene.IsRunning(_capture)) {
    eng::log::Warning("ShareHelp: the capture was stopped");
    _capture = 0;
    _stage = Stage::Idle;
    Raise(true);
  }
  // Headless runs wait for the write, so every run hands the picture over on the same frame.
  if (_stage == Stage::Writing && _write.valid() &&
      (_scene.Headless() || _write.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
    FinishWrite();
  using Outcome = platform::ShareSheet::Outcome;
  for (const platform::ShareSheet::Finished& done : _sheet->TakeFinished()) {
    switch (done.outcome) {
      // The player sees the composer, or closed the sheet themselves.
      case Outcome::Composer:
      case Outcome::Cancelled: continue;
      case Outcome::Shared:
        eng::log::Info("Share: the browser's share sheet took the picture");
        Tell(StringIds::kShareSent);
        continue;
      case Outcome::Downloaded:
        // A browser that cannot share files: the player sends the download by hand.
        eng::log::Info("Share: the browser cannot share files; the picture was downloaded as " +
                       done.content.file.filename().string());
        Tell(StringIds::kShareDownloaded, done.content.file.filename().string());
        continue;
      default:
        // No mail composer took it: the player sends the picture by hand, from where it was saved.
        eng::log::Info("Share: the picture is in " + done.content.file.string());
        Tell(StringIds::kShareSaved, Shown(done.content.file));
    }
  }
}

void ShareManager::Tell(std::string_view id, const std::string& parameter) {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return;
  const LocaleManager* locale = _scene.FindService<LocaleManager>();
  std::string text = locale ? (parameter.empty() ? locale->GetString(id) : locale->GetString(id, {parameter}))
                            : std::string(id);
  popups->CreateNotification(text, false);
}
