#pragma once
// Sharing a picture of the puzzle with a friend (ask a friend). A scene service, created on first use
// (scene.Service<ShareManager>()) and kept for the run. ShareHelp raises ScreenshotReadyEvent(false)
// (the level screen puts up its banner), reads the screen at the end of that frame, raises
// ScreenshotReadyEvent(true), writes the PNG into the temporary cache folder and hands it to the share
// sheet. The encoding and the write run off the main loop; a share asked for while one is under way
// is ignored until that one is handed over.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "platform/ShareSheet.h"

class ShareManager final : public eng::SceneService {
 public:
  using ScreenshotReadyDelegate = eng::Event<bool>;
  static constexpr const char* SHARE_SUBJECT = "ΚΟΡΒΑΝΗ";
  static constexpr const char* SHARE_TEXT = "ΚΟΡΒΑΝΗ";

  // Headless runs get the recording double, a window the desktop's share sheet.
  explicit ShareManager(eng::Scene& scene);
  ~ShareManager() override;

  // Raised with false before a help screenshot is taken and with true once it is.
  ScreenshotReadyDelegate ScreenshotReadyEvent;

  // Called by the game manager on its first frame: the capture routine runs on its object.
  void Init(eng::Component& routineHost);
  // Shares a screenshot of the screen as drawn this frame.
  void ShareHelp();
  // Between ShareHelp and the hand-over to the share sheet.
  bool Busy() const { return _stage != Stage::Idle; }
  // The file of the last share (empty before the first).
  const std::filesystem::path& LastFile() const { return _file; }

  // "quor_vane_yyyyMMddHHmmss.png" of that moment, in local time.
  static std::string FileName(std::time_t when);
  // The cache keeps this many pictures, the one just shared among them; older ones are removed.
  static constexpr std::size_t KEEP_PICTURES = 5;
  // Whether a file name is one FileName makes ("quor_vane_" and 14 digits, ".png").
  static bool IsPictureName(const std::string& name);
  // Removes our pictures beside current, oldest first, until keep are left with current; nothing
  // else in the folder is touched.
  static void RemoveOldPictures(const std::filesystem::path& current, std::size_t keep);

  platform::ShareSheet& Sheet() { return *_sheet; }
  void SetShareSheet(std::unique_ptr<platform::ShareSheet> sheet);
  // Where the file name's time comes from (tests fix it).
  void SetClock(std::function<std::time_t()> clock);

  // Follows the write and the share sheet.
  void Update() override;

 private:
  enum class Stage { Idle, Capturing, Writing };

  void OnScreenshotReady(std::vector<std::uint8_t> bytes);
  void Raise(bool finished);
  void FinishWrite();
  void Tell(std::string_view id, const std::string& parameter = {});

  eng::Scene& _scene;
  eng::Ref<eng::Component> _host;
  std::unique_ptr<platform::ShareSheet> _sheet;
  std::function<std::time_t()> _clock;
  Stage _stage = Stage::Idle;
  eng::RoutineId _capture = 0;
  std::filesystem::path _file;
  std::future<std::string> _write;  // the reason it failed; empty when written
};
