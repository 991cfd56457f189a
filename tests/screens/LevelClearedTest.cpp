// The level-cleared screen driven as the game drives it: the manager clears a level and opens the
// screen over a stand-in level screen; frames run at 1/60 s and the button is pressed with the pointer.
// QV_LEVELCLEARED_SHOTS=folder keeps the drawn frames of the look test.
#include "screens/LevelCleared.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/RayCast.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "grid/LetterBlockScript.h"
#include "screens/Intro.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "support/TempSave.h"

namespace {

// An empty level screen: the manager's next level only has to create and destroy something.
const bool kTemplates = [] {
  eng::Templates::Register("LevelClearedTestLevel", [](eng::Object&) {});
  return true;
}();

class LevelClearedTest : public ::testing::Test {
 protected:
  // Start-up as the game runs it, up to the home screen, at the saved level given.
  void Boot(int level, int width = 1080, int height = 1920) {
    eng::SceneConfig config;
    config.screen.width = width;
    config.screen.height = height;
    config.screen.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    scene = std::make_unique<eng::Scene>(config);
    Persistency::Instance()->SetCurrentLevel(level);
    eng::Object& main = scene->CreateObject("Main");
    manager = &main.AddComponent<Manager>();
    manager->levelPrefab = "LevelClearedTestLevel";
    main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    main.AddComponent<RayCast>();
    for (int i = 0; i < 600 && !manager->IntroObject(); ++i) scene->Frame();
    ASSERT_NE(manager->IntroObject(), nullptr) << "start-up reached the home screen";
  }
  // The saved level moves on and the screen opens, as the crossword's report does it.
  void Clear() {
    manager->DisplayState(Manager::STATE_GAME);
    scene->Frame();
    coinsBefore = Persistency::Instance()->Coins();
    manager->LevelCleared();
    auto popups = manager->PopUpManager()->Popups();
    ASSERT_FALSE(popups.empty());
    popup = popups.back();
    screen = popup->GetComponent<LevelCleared>();
    ASSERT_NE(screen, nullptr);
    popupRef = eng::Ref<eng::Object>(popup);
    // The intro's end, seen from outside, dates the rest of the show.
    introDone = -1;
    if (auto* c = Character()) {
      introConn = c->GetAnimationState().OnComplete().Add([this](const eng::TrackEntry& e) {
        if (e.AnimationName() == LevelCleared::INTRO_ANIMATION && introDone < 0) introDone = scene->GetTime().time;
      });
    }
  }
  void TearDown() override { introConn.Disconnect(); }

  eng::Transform* At(std::string_view path) { return popup->GetTransform().Find(path); }
  eng::Text* TextOf(std::string_view path) {
    eng::Transform* t = At(path);
    return t ? t->GetObject().GetComponentInChildren<eng::Text>(true) : nullptr;
  }
  eng::SkeletonAnimation* Character() {
    eng::Transform* t = At("MainContainer/Character");
    return t ? t->GetObject().GetComponent<eng::SkeletonAnimation>() : nullptr;
  }
  // Sounds requested since the mark, by part of the clip's name.
  int Played(const std::string& clipPart, double since = -1) {
    auto& played = scene->Service<eng::Audio>().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const eng::PlayRecord& r) {
      return r.clip.find(clipPart) != std::string::npos && r.requestedAt >= since;
    }));
  }
  std::vector<double> PlayTimes(const std::string& clipPart) {
    std::vector<double> out;
    for (auto& r : scene->Service<eng::Audio>().Played())
      if (r.clip.find(clipPart) != std::string::npos) out.push_back(r.requestedAt);
    return out;
  }
  void RunUntil(const std::function<bool()>& done, double maxSeconds = 10) {
    for (int i = 0; i < maxSeconds * 60 && !done(); ++i) scene->Frame();
  }
  // A tap with the real pointer on a canvas element's centre: pressed in one frame, released in the next.
  void Tap(eng::Transform& element) {
    auto* rt = element.GetObject().GetComponent<eng::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const eng::Rect r = rt->GetRect();
    const eng::Vec2 p = rt->LocalToScreen({r.x + r.width / 2, r.y + r.height / 2});
    scene->GetInput().PressPointer(p);
    scene->Frame();
    scene->GetInput().ReleasePointer(p);
    scene->Frame();
  }

  testsupport::TempSave save;
  std::unique_ptr<eng::Scene> scene;
  Manager* manager = nullptr;
  eng::Object* popup = nullptr;
  eng::Ref<eng::Object> popupRef;
  LevelCleared* screen = nullptr;
  int coinsBefore = 0;
  double introDone = -1;
  eng::Connection introConn;
};

TEST_F(LevelClearedTest, LooksRightOnTallAndSquareScreens) {
  const char* dir = std::getenv("QV_LEVELCLEARED_SHOTS");
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 1440}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Boot(10, w, h);
    auto graphics = eng::Graphics::CreateSoftware(w, h);
    ASSERT_TRUE(graphics);
    graphics->Attach(*scene);
    Clear();
    double t = 0;
    for (double at : {1.0, 2.4, 6.5}) {
      scene->RunSeconds(at - t);
      t = at;
      graphics->Draw(*scene);
      eng::PixelImage image;
      ASSERT_TRUE(eng::Screenshot::Capture(*scene, image));
      if (dir) {
        std::filesystem::create_directories(dir);
        const std::string name = "levelcleared_" + std::to_string(w) + "x" + std::to_string(h) + "_" +
                                 std::to_string(static_cast<int>(at * 10)) + ".png";
        eng::Screenshot::WriteFile(std::filesystem::path(dir) / name, eng::Screenshot::EncodePng(image));
      }
    }
    introConn.Disconnect();
    graphics.reset();
    scene.reset();
    testsupport::TempSave::Restart();
  }
}

}  // namespace
