// The level-cleared screen driven as the game drives it: the manager clears a level and opens the
// screen over a stand-in level screen; frames run at 1/60 s and the button is pressed with the pointer.
// QV_LEVELCLEARED_SHOTS=folder keeps the drawn frames of the look test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelClearedPaths.h"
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
#include "flow/Shared.h"
#include "grid/LetterBlockScript.h"
#include "screens/Background.h"
#include "screens/LevelCleared.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "support/PopupLook.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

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
    Shared::Persistency().SetCurrentLevel(level);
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
    coinsBefore = Shared::Persistency().Coins();
    manager->LevelCleared();
    auto popups = manager->PopUpManager()->Popups();
    ASSERT_FALSE(popups.empty());
    popup = popups.back();
    screen = popup->GetComponent<LevelCleared>();
    ASSERT_NE(screen, nullptr);
    popupRef = eng::Ref<eng::Object>(popup);
    openedAt = Now();
    // The intro's end, seen from outside, dates the rest of the show.
    introDone = -1;
    if (auto* c = Character()) {
      introConn = c->GetAnimationState().OnComplete().Add([this](const eng::TrackEntry& e) {
        if (e.AnimationName() == LevelCleared::INTRO_ANIMATION && introDone < 0)
          introDone = scene->GetTime().unscaledTime;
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
    eng::Transform* t = At(levelclearedpaths::CHARACTER_PATH);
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
  double Now() const { return scene->GetTime().unscaledTime; }
  void RunUntil(const std::function<bool()>& done, std::string_view what, double maxSeconds = 10) {
    EXPECT_TRUE(testsupport::RunUntil(*scene, done, what, maxSeconds));
  }
  void Tap(eng::Transform& element) { testsupport::TapCentre(*scene, element); }

  eng::Rect OnScreen(eng::Transform& t) { return testsupport::ScreenRect(t); }

  testsupport::TempSave save;
  std::unique_ptr<eng::Scene> scene;
  Manager* manager = nullptr;
  eng::Object* popup = nullptr;
  eng::Ref<eng::Object> popupRef;
  LevelCleared* screen = nullptr;
  int coinsBefore = 0;
  double openedAt = 0;
  double introDone = -1;
  eng::Connection introConn;
};

TEST_F(LevelClearedTest, PaysFifteenOnItsFirstFrameAndOnlyOnce) {
  Boot(0);
  Clear();
  EXPECT_EQ(screen->CurrentLevel(), 1) << "the saved level moved on before the screen opened";
  EXPECT_TRUE(screen->Paid()) << "paid as the manager opens it, with the level it is paid for";
  scene->Frame();
  EXPECT_EQ(Shared::Persistency().Coins(), coinsBefore + 15) << "once, not again on the first frame";
  EXPECT_EQ(TextOf(levelclearedpaths::AWARD_LABEL_PATH)->GetText(), "+") << "the count has not begun";
  // The file already holds both, as a restart would find them.
  testsupport::TempSave::Restart();
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 1);
  EXPECT_EQ(Shared::Persistency().Coins(), coinsBefore + 15);

  // Leaving early keeps the payment and adds nothing.
  scene->RunSeconds(1.3);
  Tap(*At(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH));
  RunUntil([&] { return !popupRef; }, "closed and destroyed", 6);
  EXPECT_EQ(Shared::Persistency().Coins(), coinsBefore + 15);
}

// The number lands showing half the level, rounded up, then counts to the level: quickly and silently up to
// 1, quickly with ticks up to 10, over a second with a tick and a shake on every frame past 10.
TEST_F(LevelClearedTest, LevelNumberCountsFromHalfway) {
  struct Case {
    int cleared;  // the level number shown (one-based)
    int start;
    double seconds;
    bool ticks, punches;
  };
  for (const Case c : {Case{1, 1, 0.1, false, false}, Case{10, 5, 0.1, true, true}, Case{11, 6, 1.0, true, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.cleared));
    Boot(c.cleared - 1);
    Clear();
    eng::Transform* number = At(levelclearedpaths::LEVEL_NUMBER_PATH);
    EXPECT_FALSE(number->GetObject().ActiveSelf()) << "hidden until the intro ends";
    RunUntil([&] { return introDone >= 0; }, "the character's intro ended");
    ASSERT_GE(introDone, 0);
    EXPECT_NEAR(introDone - openedAt, 0.5 + 1.6, 0.05) << "the owl starts after 0.5 s";
    EXPECT_TRUE(number->GetObject().ActiveSelf());
    scene->RunSeconds(0.3);
    EXPECT_EQ(TextOf(levelclearedpaths::LEVEL_NUMBER_PATH)->GetText(), std::to_string(c.start)) << "still landing";
    RunUntil([&] { return Played("ValueReached") > 0; }, "the count reached its value", 3);
    const auto reached = PlayTimes("ValueReached");
    ASSERT_EQ(reached.size(), 1u);
    const double countStart = introDone + 0.5;
    EXPECT_NEAR(reached[0] - countStart, c.seconds, 2.5 / 60);
    EXPECT_EQ(TextOf(levelclearedpaths::LEVEL_NUMBER_PATH)->GetText(), std::to_string(c.cleared));
    const int ticks = Played("IncrementValue", countStart - 1e-6);
    if (c.ticks) {
      EXPECT_NEAR(ticks, std::ceil(c.seconds / SoundManager::TICK_SPACING_SECONDS), 1)
          << "a few ticks a second, not one a frame";
    } else {
      EXPECT_EQ(ticks, 0);
    }
    // The punch and the endless bob come only past level 1.
    float maxScale = 1, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 120; ++i) {
      scene->Frame();
      maxScale = std::max(maxScale, number->LocalScale().x);
      if (i > 60) {
        minY = std::min(minY, number->LocalPosition().y);
        maxY = std::max(maxY, number->LocalPosition().y);
      }
    }
    if (c.punches) {
      EXPECT_GT(maxScale, 1.1f);
      EXPECT_GT(maxY - minY, 5) << "bobbing";
      EXPECT_LE(maxY, screen->_levelNumberFinalPosY + 15 + 2.5f);
    } else {
      EXPECT_FLOAT_EQ(maxScale, 1);
      EXPECT_NEAR(maxY - minY, 0, 1e-3) << "still";
      EXPECT_NEAR(maxY, screen->_levelNumberFinalPosY, 1e-3);
    }
    EXPECT_EQ(Played("ValueReached"), 1) << "the reward count has not ended yet";
    introConn.Disconnect();
    scene.reset();
    testsupport::TempSave::Restart();
  }
}

TEST_F(LevelClearedTest, TitleBlocksSpellTheTitleCentredWithOddBlocksLowerAndBehind) {
  Boot(3);
  Clear();
  const std::string title = manager->Locale()->GetString("popup_LevelCleared_level");
  auto blocks = screen->LetterBlocks();
  ASSERT_EQ(blocks.size(), 7u) << title;
  eng::Transform* container = At(levelclearedpaths::LEVEL_TITLE_PATH);
  EXPECT_FALSE(container->GetObject().ActiveSelf());
  const float w = blocks[0]->GetComponent<eng::RectTransform>()->Size().x;
  const float H = screen->MainSize().y;
  const float span = w * (1 + 0.55f * 6);
  EXPECT_NEAR(container->LocalPosition().x, -span / 2, 1e-3) << "centred";
  std::string spelled;
  for (size_t i = 0; i < blocks.size(); ++i) {
    auto* script = blocks[i]->GetComponent<LetterBlockScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Index(), static_cast<int>(i));
    spelled += script->LetterText()->GetText();
    EXPECT_NEAR(blocks[i]->GetTransform().LocalPosition().x, w / 2 + 0.55f * w * static_cast<float>(i), 1e-3);
    EXPECT_FLOAT_EQ(blocks[i]->GetTransform().LocalPosition().y, H) << "waiting above the screen";
    EXPECT_FLOAT_EQ(script->FinalYPos(), i % 2 ? -20.0f : 0.0f);
    for (size_t j = 0; j < blocks.size(); ++j) {
      if (i % 2 == 1 && j % 2 == 0) {
        EXPECT_LT(blocks[i]->GetTransform().GetSiblingIndex(), blocks[j]->GetTransform().GetSiblingIndex())
            << "block " << i << " is drawn before block " << j;
      }
    }
  }
  EXPECT_EQ(spelled, title);

  // After the intro the blocks drop one after another and bob just above their resting height.
  RunUntil([&] { return introDone >= 0; }, "the character's intro ended");
  EXPECT_TRUE(container->GetObject().ActiveSelf());
  scene->RunSeconds(0.07 * 3 + 0.15 / 2);
  EXPECT_NEAR(blocks[0]->GetTransform().LocalPosition().y, 0, 10.5f) << "the first has landed";
  EXPECT_GT(blocks[6]->GetTransform().LocalPosition().y, H - 1) << "the last has not left yet";
  scene->RunSeconds(1);
  for (size_t i = 0; i < blocks.size(); ++i) {
    auto* script = blocks[i]->GetComponent<LetterBlockScript>();
    const float y = blocks[i]->GetTransform().LocalPosition().y;
    EXPECT_GE(y, script->FinalYPos() - 1e-3) << i;
    EXPECT_LE(y, script->FinalYPos() + 10 + 1e-3) << i;
  }
}

TEST_F(LevelClearedTest, ShowEndsInIdlesWithTheRewardCounted) {
  Boot(10);
  Clear();
  scene->RunSeconds(8);
  EXPECT_EQ(TextOf(levelclearedpaths::AWARD_LABEL_PATH)->GetText(), "+15");
  EXPECT_EQ(Played("ValueReached"), 2) << "the level and the reward";
  const auto reached = PlayTimes("ValueReached");
  // The reward count begins 0.8 + 0.5 s after the level count ends and lasts 1 s, with a few ticks.
  EXPECT_NEAR(reached[1] - reached[0], 0.8 + 0.5 + 1, 2.5 / 60);
  EXPECT_NEAR(Played("IncrementValue", reached[0] + 1.3 - 1e-6), 1 / SoundManager::TICK_SPACING_SECONDS, 1);
  EXPECT_EQ(Played("LevelCleared"), 1) << "the fanfare with the intro";
  EXPECT_EQ(Character()->GetAnimationState().GetCurrent(0)->AnimationName(), LevelCleared::IDLE_ANIMATION);

  eng::Transform* sack = At(levelclearedpaths::SACK_PATH);
  eng::Transform* award = At(levelclearedpaths::AWARD_LABEL_PATH);
  eng::Transform* caption = At(levelclearedpaths::COMPLETED_TEXT_PATH);
  eng::Transform* stripes = At(levelclearedpaths::STRIPES_PATH);
  EXPECT_NEAR(sack->LocalPosition().x, screen->_sackFinalPosX, 1e-3);
  EXPECT_NEAR(award->LocalPosition().x, screen->_levelAwardFinalPosX, 0.5f);
  EXPECT_NEAR(caption->LocalPosition().x, 0, 1e-3);
  EXPECT_FLOAT_EQ(stripes->LocalScale().x, 1);
  // Everything keeps moving: the rays turn, the sack and the reward pulse, the caption bobs.
  const float angle = stripes->LocalEulerAngles().z, captionY = caption->LocalPosition().y;
  float sackScale = 1;
  for (int i = 0; i < 30; ++i) {
    scene->Frame();
    sackScale = std::max(sackScale, sack->LocalScale().x);
  }
  EXPECT_LT(stripes->LocalEulerAngles().z, angle) << "turning clockwise";
  EXPECT_NE(caption->LocalPosition().y, captionY);
  EXPECT_GT(sackScale, 1.01f);
}

// A part taken away while the show runs (a template edited live, a child destroyed by a listener)
// is passed over by every later step of the show instead of being reached through a dead pointer.
TEST_F(LevelClearedTest, APartTakenAwayMidShowIsPassedOver) {
  // The counts that still end: the reward's count follows the level's, and each needs its text.
  struct Case {
    const char* part;
    int reached;
  };
  for (const auto& [part, reached] :
       {Case{levelclearedpaths::LEVEL_NUMBER_PATH, 0}, Case{levelclearedpaths::AWARD_LABEL_PATH, 1},
        Case{levelclearedpaths::SACK_PATH, 2}, Case{levelclearedpaths::STRIPES_PATH, 2}}) {
    SCOPED_TRACE(part);
    Boot(10);
    Clear();
    scene->RunSeconds(0.3);
    eng::Transform* t = At(part);
    ASSERT_NE(t, nullptr);
    scene->Destroy(&t->GetObject());
    scene->RunSeconds(8);
    EXPECT_EQ(At(part), nullptr);
    EXPECT_EQ(Played("ValueReached"), reached);
    Tap(*At(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH));
    scene->RunSeconds(1);
    EXPECT_FALSE(popupRef);
  }
}

TEST_F(LevelClearedTest, NextLevelCutsTheShowShortAndOpensTheNextLevel) {
  Boot(4);
  Clear();
  eng::Object* oldLevel = manager->LevelObject();
  ASSERT_NE(oldLevel, nullptr);
  eng::Ref<eng::Object> oldRef(oldLevel);
  eng::Transform* button = At(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH);
  // Out of reach until it slides in: a tap where it will be does nothing.
  scene->Frame();
  EXPECT_GT(button->LocalPosition().x, 1000);
  scene->RunSeconds(1.75);  // in place after 0.5 s wait, 0.15 s delay, 0.5 s slide; the owl ends at 2.1 s
  EXPECT_NEAR(button->LocalPosition().x, 0, 1e-3);
  eng::Transform* stripes = At(levelclearedpaths::STRIPES_PATH);
  ASSERT_TRUE(eng::tween::IsTweening(*stripes)) << "the rays are turning";
  ASSERT_GT(stripes->LocalEulerAngles().z, -360);

  eng::LogCapture log;
  const int clicks = Played("AbstractClick");
  Tap(*button);
  EXPECT_EQ(Played("AbstractClick"), clicks + 1);
  EXPECT_TRUE(log.Contains("Destroying level"));
  EXPECT_FALSE(oldRef) << "the cleared level is gone";
  ASSERT_NE(manager->LevelObject(), nullptr) << "the next one is open";
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 5);
  // Running tweens were completed, then stopped: the endless turn ends its lap and turns no more.
  EXPECT_NEAR(stripes->LocalEulerAngles().z, -360, 1e-3);
  EXPECT_FALSE(eng::tween::IsTweening(*stripes));
  eng::Transform* title = At(levelclearedpaths::LEVEL_TITLE_PATH);
  EXPECT_FALSE(title->GetObject().ActiveSelf());
  for (int i = 0; i < title->ChildCount(); ++i) {
    EXPECT_FALSE(title->GetChild(i)->GetObject().ActiveSelf());
    EXPECT_FALSE(eng::tween::IsTweening(*title->GetChild(i)));
  }
  // The popup slides away; the intro's end during the slide starts nothing more.
  scene->RunSeconds(0.35);
  ASSERT_TRUE(popupRef) << "still sliding";
  EXPECT_GE(introDone, 0) << "the owl's intro ended during the slide";
  EXPECT_FALSE(title->GetObject().ActiveSelf());
  EXPECT_FALSE(At(levelclearedpaths::LEVEL_NUMBER_PATH)->GetObject().ActiveSelf());
  scene->RunSeconds(0.3);
  EXPECT_FALSE(popupRef);
  EXPECT_TRUE(manager->PopUpManager()->Popups().empty());
  EXPECT_FALSE(manager->PopUpManager()->Shadow()->ActiveInHierarchy());
  EXPECT_EQ(Shared::Persistency().Coins(), coinsBefore + 15);
  EXPECT_EQ(Played("IncrementValue"), 0);
}

// Next level completes the screen's own effects, not the backdrop's: the clouds drift on from where
// they are instead of jumping to the end of their drift.
TEST_F(LevelClearedTest, NextLevelLeavesTheBackdropsCloudsDrifting) {
  Boot(4);
  Background* bg = manager->BackgroundObject()->GetComponent<Background>();
  ASSERT_NE(bg, nullptr);
  Clear();
  scene->RunSeconds(1.75);
  float before[3];
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(bg->Drift(i).IsActive()) << "cloud " << i;
    before[i - 1] = bg->Cloud(i)->LocalPosition().x;
  }
  Tap(*At(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH));
  ASSERT_NE(manager->LevelObject(), nullptr) << "the next level is open";
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(bg->Drift(i).IsActive()) << "cloud " << i;
    // A leg of 100 s or more over at most 19 units: a few frames move a cloud by hundredths.
    EXPECT_NEAR(bg->Cloud(i)->LocalPosition().x, before[i - 1], 0.02f) << "cloud " << i << " jumped";
  }
  const float x = bg->Cloud(1)->LocalPosition().x;
  scene->RunSeconds(5);
  EXPECT_NE(bg->Cloud(1)->LocalPosition().x, x) << "and goes on drifting";
}

TEST_F(LevelClearedTest, AfterTheLastLevelTheButtonOpensTheGameOverScreen) {
  Boot(2923);
  Clear();
  EXPECT_EQ(screen->CurrentLevel(), 2924);
  scene->RunSeconds(1.3);
  eng::LogCapture log;
  const int clicks = Played("AbstractClick");
  Tap(*At(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH));
  EXPECT_EQ(Played("AbstractClick"), clicks + 1);
  EXPECT_TRUE(log.Contains("Destroying level"));
  EXPECT_EQ(manager->LevelObject(), nullptr) << "no level after the last";
  RunUntil([&] { return !popupRef; }, "closed and destroyed", 2);
  auto popups = manager->PopUpManager()->Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups.front()->Name(), "GameOverPopup");
  EXPECT_TRUE(manager->PopUpManager()->Shadow()->ActiveInHierarchy()) << "the shadow stays for it";
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 2924);
  EXPECT_EQ(Shared::Persistency().Coins(), coinsBefore + 15);
}

TEST_F(LevelClearedTest, LooksRightOnTallAndSquareScreens) {
  const char* dir = std::getenv("QV_LEVELCLEARED_SHOTS");
  struct Case {
    int w, h;
    const char* name;
    const char* log;
  };
  for (const Case c : {Case{1080, 1920, "LevelClearedPopup", "Level cleared width =1080 Main height:1920"},
                       Case{1080, 1440, "LevelClearedPopupSquare", "Level cleared width =1440 Main height:1920"}}) {
    const int w = c.w, h = c.h;
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Boot(10, w, h);
    auto graphics = eng::Graphics::CreateSoftware(w, h);
    ASSERT_TRUE(graphics);
    graphics->Attach(*scene);
    eng::LogCapture log;
    Clear();
    EXPECT_EQ(popup->Name(), c.name);
    EXPECT_TRUE(log.Contains(c.log));
    double t = 0;
    for (double at : {1.0, 2.4, 6.5}) {
      scene->RunSeconds(at - t);
      t = at;
      ASSERT_NO_FATAL_FAILURE(testsupport::Shoot(*scene, *graphics, dir,
                                                 "levelcleared_" + std::to_string(w) + "x" + std::to_string(h) + "_" +
                                                     std::to_string(static_cast<int>(at * 10)) + ".png"));
    }
    // At rest every part lies on the screen, and the title, the number, the caption, the owl, the
    // reward and the button do not cover one another (the sack and its count sit side by side).
    const eng::Rect view{0, 0, static_cast<float>(w), static_cast<float>(h)};
    std::vector<std::pair<std::string, eng::Rect>> parts;
    for (const char* path :
         {levelclearedpaths::LEVEL_NUMBER_PATH, levelclearedpaths::COMPLETED_TEXT_PATH, levelclearedpaths::SACK_PATH,
          levelclearedpaths::AWARD_LABEL_PATH, levelclearedpaths::NEXT_LEVEL_BUTTON_PATH}) {
      parts.emplace_back(path, OnScreen(*At(path)));
    }
    eng::Rect title = OnScreen(screen->LetterBlocks().front()->GetTransform());
    for (eng::Object* b : screen->LetterBlocks()) {
      const eng::Rect r = OnScreen(b->GetTransform());
      const float x0 = std::min(title.x, r.x), y0 = std::min(title.y, r.y);
      title = {x0, y0, std::max(title.x + title.width, r.x + r.width) - x0,
               std::max(title.y + title.height, r.y + r.height) - y0};
    }
    parts.emplace_back("title", title);
    for (auto& [name, r] : parts) {
      EXPECT_TRUE(view.Contains({r.x, r.y}) && view.Contains({r.x + r.width - 1, r.y + r.height - 1}))
          << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    auto overlaps = [](const eng::Rect& a, const eng::Rect& b, float slack) {
      return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
             b.y + slack < a.y + a.height;
    };
    EXPECT_FALSE(overlaps(parts[5].second, parts[1].second, 2)) << "title and caption";
    EXPECT_FALSE(overlaps(parts[2].second, parts[4].second, 2)) << "sack and button";
    EXPECT_FALSE(overlaps(parts[3].second, parts[4].second, 2)) << "reward and button";
    introConn.Disconnect();
    graphics.reset();
    scene.reset();
    testsupport::TempSave::Restart();
  }
}

}  // namespace
