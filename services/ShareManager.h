#pragma once
// Sharing a picture of the puzzle with a friend (ask a friend). A scene service, created on first use
// (scene.Service<ShareManager>()) and kept for the run. Until the share sheet and the capture are
// built, ShareHelp only says that it was asked.
#include "engine/Event.h"
#include "engine/Scene.h"

class ShareManager final : public eng::SceneService {
 public:
  using ScreenshotReadyDelegate = eng::Event<bool>;

  explicit ShareManager(eng::Scene&) {}

  // Raised with false before a help screenshot is taken and with true once it is.
  ScreenshotReadyDelegate ScreenshotReadyEvent;

  // Called by the game manager on its first frame; nothing to set up.
  void Init() {}
  // Shares a screenshot of the level; for now logs "ShareHelp" and does nothing else.
  void ShareHelp();
};
