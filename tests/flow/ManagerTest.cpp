/*
 * Checks the game manager on a bare scene: its single instance, the camera measures it derives,
 * its path search, the switch between screens and the start-up that ends on the home screen.
 * Start-up is a count of three steps (locale file, level files, backdrop entrance), and the first
 * screen appears only when the count reaches zero. The last tests drive LoadingCounter, the
 * counting piece, alone with hand-fired events. Empty templates stand in for the home and level
 * screens, and their names must be set on the manager before a state is displayed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Assert.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "flow/LoadingCounter.h"
#include "flow/Manager.h"
#include "level/LevelLoader.h"
#include "services/LocaleManager.h"
#include "support/TempSave.h"

namespace {

// Screens stand-ins under names of their own, so the real templates stay untouched.
const bool kTemplates = [] {
  // The lambda runs while kTemplates is initialised, ahead of the test bodies, so both names are
  // known by the time a manager asks for them. The builders do nothing, leaving a plain object
  // that can be counted by name.
  eng::Templates::Register("ManagerTestIntro", [](eng::Object&) {});
  eng::Templates::Register("ManagerTestLevel", [](eng::Object&) {});
  return true;
}();

class ManagerTest : public ::testing::Test {
 protected:
  ManagerTest() {
    eng::log::SetConsole(false);
    manager = &scene.CreateObject("Main").AddComponent<Manager>();
    manager->introPrefab = "ManagerTestIntro";
    manager->levelPrefab = "ManagerTestLevel";
  }
  // Counts root objects by name, leaving out those already marked for destruction, so a replaced
  // screen isn't counted beside its successor. The condition adds 1 or 0 for each root.
  int Count(const std::string& name) {
    int n = 0;
    for (auto& r : scene.Roots()) n += r->Name() == name && !r->IsDestroying();
    return n;
  }
  // The safe area is made the full screen. The orthographic size is half the view's height in
  // world units, so the default 9.6 gives a view 19.2 high.
  void SetScreen(int w, int h, float size = 9.6f) {
    scene.GetCamera().SetScreen({w, h, {0, 0, static_cast<float>(w), static_cast<float>(h)}});
    scene.GetCamera().SetOrthographicSize(size);
  }

  testsupport::TempSave save;
  eng::Scene scene;
  Manager* manager = nullptr;
};

TEST_F(ManagerTest, IsTheSingleton) {
  EXPECT_EQ(Manager::GetInstance(), manager);
  EXPECT_TRUE(Manager::Testing());
  try {
    // The constructor or set-up of the second manager must throw out of AddComponent; the FAIL
    // line is reached only if it doesn't. The check after the catch shows that the failed attempt
    // left the first instance in place.
    scene.CreateObject("Other").AddComponent<Manager>();
    FAIL() << "a second manager was created";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Manager singleton error");
  }
  EXPECT_EQ(Manager::GetInstance(), manager);
  // The static Testing() reads this field from the current instance, so the change shows at once.
  manager->testing = false;
  EXPECT_FALSE(Manager::Testing());
}

TEST_F(ManagerTest, ReferenceScaleAt1080x1920) {
  SetScreen(1080, 1920, 9.6f);
  // Height is 2 * 9.6 = 19.2 and width 19.2 * 1080 / 1920 = 10.8. A length of 1080 pixels is then
  // 10.8 / 1080 = 0.01 units each, and the reference scale is 1 because this is the reference
  // view.
  EXPECT_FLOAT_EQ(Manager::GetCameraHeight(), 19.2f);
  EXPECT_FLOAT_EQ(Manager::GetCameraSize().x, 10.8f);
  EXPECT_FLOAT_EQ(Manager::GetCameraSize().y, 19.2f);
  EXPECT_FLOAT_EQ(Manager::GetScaleX(1080), 0.01f);
  EXPECT_FLOAT_EQ(Manager::GetScaleY(1920), 0.01f);
  EXPECT_FLOAT_EQ(Manager::GetReferenceScale().ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(Manager::GetReferenceScale().ScaleY(), 1.0f);

  // Nothing is cached: a new camera gives new answers at once.
  SetScreen(540, 960, 4.8f);
  // Now the height is 9.6 and the width 9.6 * 540 / 960 = 5.4, so the horizontal scale is 5.4 /
  // 10.8 = 0.5.
  EXPECT_FLOAT_EQ(Manager::GetCameraHeight(), 9.6f);
  EXPECT_FLOAT_EQ(Manager::GetReferenceScale().ScaleX(), 0.5f);
  SetScreen(1440, 1920, 9.6f);
  // Only the width grows here, 19.2 * 1440 / 1920 = 14.4, so ScaleX rises to about 1.33 while
  // ScaleY stays 1.
  EXPECT_FLOAT_EQ(Manager::GetCameraSize().x, 14.4f);
  EXPECT_FLOAT_EQ(Manager::GetReferenceScale().ScaleX(), 14.4f / 10.8f);
  EXPECT_FLOAT_EQ(Manager::GetReferenceScale().ScaleY(), 1.0f);
}

TEST_F(ManagerTest, CameraOrientation) {
  struct Case {
    int w, h;
    Manager::CameraPortraitType expected;
  };
  // The type follows from width divided by height. The cases close in on the limit from both
  // sides: 0.625 is still Wide and 0.667 already Square.
  const Case cases[] = {
      {1080, 1920, Manager::CameraPortraitType::Wide},    // 9:16
      {1440, 1920, Manager::CameraPortraitType::Square},  // 3:4, r = 0.75
      {1280, 1920, Manager::CameraPortraitType::Square},  // 2:3, r = 0.667
      {1200, 1920, Manager::CameraPortraitType::Wide},    // 10:16, r = 0.625
      {1080, 2340, Manager::CameraPortraitType::Wide},    // taller than 9:16
      {1536, 2048, Manager::CameraPortraitType::Square},  // tablet, 3:4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetScreen(c.w, c.h);
    EXPECT_EQ(Manager::GetCameraOrientation(), c.expected);
  }
}

TEST_F(ManagerTest, SearchTransformFollowsThePath) {
  eng::Object& root = scene.CreateObject("Popup");
  eng::Object& container = scene.CreateObject("MainContainer", &root.GetTransform());
  eng::Object& label = scene.CreateObject("Label", &container.GetTransform());
  eng::LogCapture log;

  EXPECT_EQ(Manager::SearchTransform(&root.GetTransform(), "MainContainer/Label"), &label.GetTransform());
  EXPECT_EQ(Manager::SearchTransform(&root.GetTransform(), "MainContainer"), &container.GetTransform());
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_EQ(Manager::SearchTransform(&root.GetTransform(), "MainContainer/CloseButton"), nullptr);
  // The message names the segment that was missing, not the whole path that was asked for.
  EXPECT_TRUE(log.Contains("<color=green><b>Transform path CloseButton not found</b></color>"));
  // It stops at the first missing segment.
  log.Clear();
  EXPECT_EQ(Manager::SearchTransform(&root.GetTransform(), "Missing/Label/More"), nullptr);
  // Comparing the whole list also proves that nothing was logged for the segments after the first
  // missing one.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"<color=green><b>Transform path Missing not found</b></color>"});
}

TEST_F(ManagerTest, DisplayStateSwitchesScreens) {
  EXPECT_FALSE(manager->currentState.has_value());

  manager->DisplayState("home");
  manager->DisplayState("home");
  scene.Frame();
  EXPECT_EQ(Count("ManagerTestIntro"), 1);  // created once
  eng::Object* intro = manager->IntroObject();
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(intro->ActiveSelf());
  EXPECT_EQ(manager->currentState, std::optional<std::string>("home"));

  manager->DisplayState("game");
  eng::Object* first = manager->LevelObject();
  ASSERT_NE(first, nullptr);
  // The home screen is only hidden when a level opens, whereas a level screen is destroyed when
  // left or replaced. That is why the same intro pointer is expected again at the end.
  EXPECT_FALSE(intro->ActiveSelf());
  // The reference turns false once its object is destroyed, which a raw pointer could not tell.
  // The frame below gives the scene time to carry out the destruction.
  eng::Ref<eng::Object> firstRef(first);
  manager->DisplayState("game");
  scene.Frame();
  EXPECT_FALSE(firstRef);  // the old level screen is gone
  EXPECT_NE(manager->LevelObject(), nullptr);
  EXPECT_EQ(Count("ManagerTestLevel"), 1);
  EXPECT_EQ(manager->currentState, std::optional<std::string>("game"));

  // Any other text only records the state.
  manager->DisplayState("settings");
  EXPECT_EQ(manager->currentState, std::optional<std::string>("settings"));
  EXPECT_NE(manager->LevelObject(), nullptr);

  manager->DisplayState("home");
  scene.Frame();
  EXPECT_EQ(manager->LevelObject(), nullptr);
  EXPECT_EQ(Count("ManagerTestLevel"), 0);
  EXPECT_EQ(manager->IntroObject(), intro);
  EXPECT_TRUE(intro->ActiveSelf());
  EXPECT_EQ(Count("ManagerTestIntro"), 1);
}

TEST_F(ManagerTest, StartUpCountsItsLoadingSteps) {
  SetScreen(540, 960, 9.6f);
  EXPECT_EQ(manager->LoadingOperations(), 3);
  scene.Frame();
  // The first frame built the backdrop at the origin, scaled for this camera, and asked for the texts.
  eng::Object* bg = manager->BackgroundObject();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->GetTransform().LocalPosition(), (eng::Vec3{0, 0, 0}));
  // The horizontal scale is taken from ScaleY, here 19.2 / 19.2 = 1, so the backdrop is sized by
  // the view's height.
  EXPECT_FLOAT_EQ(bg->GetTransform().LocalScale().x, Manager::GetReferenceScale().ScaleY());
  ASSERT_NE(manager->Locale(), nullptr);
  EXPECT_EQ(manager->Locale()->Locale(), "el_GR");

  scene.Frame();
  EXPECT_TRUE(manager->Locale()->Loaded());
  // The level files arrive on the same frame as the locale file.
  ASSERT_NE(manager->GetLevelLoader(), nullptr);
  EXPECT_NE(manager->GetLevelLoader()->GetCurrentLevel(), nullptr);
  EXPECT_EQ(manager->LoadingOperations(), 1);
  // Together with the two frames above this stops just short of 1.55 s, so the backdrop's step
  // must still be open.
  scene.RunSeconds(1.5);
  EXPECT_EQ(manager->LoadingOperations(), 1);
  EXPECT_FALSE(manager->currentState.has_value()) << "the game stays on the backdrop until every step is done";
  EXPECT_EQ(manager->IntroObject(), nullptr);
  scene.RunSeconds(0.05);  // the trees land 1.55 s in
  EXPECT_EQ(manager->LoadingOperations(), 0);
  EXPECT_EQ(manager->currentState, std::optional<std::string>(Manager::STATE_HOME));
  EXPECT_NE(manager->IntroObject(), nullptr);
}

TEST_F(ManagerTest, MissingBackdropKeepsTheGameLoading) {
  manager->backgroundPrefab = "NoSuchBackdrop";
  eng::LogCapture log;
  // Three seconds is well past the usual 1.55 s. The two file steps are counted, 3 - 2 = 1, but
  // without a Background component nothing reports the third.
  scene.RunSeconds(3);
  EXPECT_TRUE(log.ContainsSubstring("Manager: the backdrop template NoSuchBackdrop has no Background component"));
  EXPECT_EQ(manager->LoadingOperations(), 1);
  EXPECT_FALSE(manager->currentState.has_value());
}

TEST(LoadingCounterTest, HomeAfterTheLastStepInAnyOrder) {
  // next_permutation starts from sorted order, so the loop goes through all six orders. Each pass
  // has fresh events and a fresh counter, declared after them and so destroyed before them.
  std::vector<int> order = {0, 1, 2};
  do {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    eng::Event<> sources[3];
    int done = 0;
    LoadingCounter counter(3, [&] { ++done; });
    for (auto& s : sources) counter.Track(s);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(done, 0);
      sources[order[i]].Invoke();
      // A source that reports twice still counts once: its handler has left.
      sources[order[i]].Invoke();
      EXPECT_FALSE(sources[order[i]].HasSubscribers());
      // With i counted from 0, the steps left are 2, 1 and 0.
      EXPECT_EQ(counter.Remaining(), 2 - i);
    }
    EXPECT_EQ(done, 1);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(LoadingCounterTest, StepsWithoutASourceKeepItWaiting) {
  eng::Event<> only;
  int done = 0;
  // The count is fixed at construction and Track does not change it: one source out of three steps
  // leaves 3 - 1 = 2.
  LoadingCounter counter(3, [&] { ++done; });
  counter.Track(only);
  only.Invoke();
  EXPECT_EQ(counter.Remaining(), 2);
  EXPECT_EQ(done, 0);
}

TEST(LoadingCounterTest, AStepPastTheCountIsAProgrammingError) {
  eng::Event<> first, second;
  int done = 0;
  LoadingCounter counter(1, [&] { ++done; });
  counter.Track(first);
  counter.Track(second);
  first.Invoke();
  EXPECT_EQ(done, 1);
  // Whether a failed assert ends the process depends on the build. The death test invokes the
  // event in a child process, so this one goes on; in the other branch the extra step must neither
  // repeat the callback nor take the count below 0.
  if (eng::AssertsAbort()) {
    EXPECT_DEATH(second.Invoke(), "a step done past the count");
  } else {
    second.Invoke();
    EXPECT_EQ(done, 1) << "all done once";
    EXPECT_EQ(counter.Remaining(), 0);
  }
}

TEST(LoadingCounterTest, LeavesItsSourcesWhenDestroyed) {
  eng::Event<> source;
  {
    LoadingCounter counter(1, [] {});
    counter.Track(source);
    EXPECT_TRUE(source.HasSubscribers());
  }
  EXPECT_FALSE(source.HasSubscribers());
  // The counter is out of scope here, so a handler left behind would call into a destroyed object.
  source.Invoke();
}

}  // namespace
