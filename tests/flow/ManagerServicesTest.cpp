// The locale and sound managers as the game manager brings them up on its first frame.
#include <gtest/gtest.h>

#include <cmath>

#include "content/MainScene.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "services/LocaleManager.h"
#include "services/SoundManager.h"
#include "support/TempSave.h"
#include "tests/support/HomeAtRest.h"
#include "tests/support/RunUntil.h"

namespace {

// Puts a Manager and a SoundManager on one object but runs no frame, so each test sees start-up
// from its beginning. Members are destroyed in reverse order: the scene and its components go
// first, while the temporary save still exists.
class ManagerServicesTest : public ::testing::Test {
 protected:
  ManagerServicesTest() {
    eng::log::SetConsole(false);
    // The clip cache is reached through a static call and so isn't tied to this fixture's objects;
    // clearing it here and again in the destructor keeps clips from passing between tests.
    SoundManager::ClearClipCache();
    main = &scene.CreateObject("Main");
    manager = &main->AddComponent<Manager>();
    sound = &main->AddComponent<SoundManager>();
  }
  ~ManagerServicesTest() override { SoundManager::ClearClipCache(); }

  testsupport::TempSave save;
  eng::Scene scene;
  eng::Object* main = nullptr;
  Manager* manager = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(ManagerServicesTest, TheLocaleFileIsOneOfTheLoadingSteps) {
  EXPECT_EQ(manager->Locale(), nullptr);
  scene.Frame();
  ASSERT_NE(manager->Locale(), nullptr);
  EXPECT_EQ(manager->Locale()->Locale(), "el_GR");
  // Creating the locale manager is not itself a step: the count stays at its full 3 until a file
  // has arrived.
  EXPECT_EQ(manager->LoadingOperations(), 3) << "the file arrives on a later frame";
  scene.Frame();
  // Two steps end on this second frame, 3 - 2 = 1; the one left is the backdrop, whose entrance
  // takes longer.
  EXPECT_EQ(manager->LoadingOperations(), 1) << "the locale file and the level files are in";
  EXPECT_EQ(manager->Locale()->GetString("startLabel"), "Παίξε");
  EXPECT_FALSE(manager->Locale()->OnFilesLoaded.HasSubscribers()) << "the manager leaves once it has counted";
}

TEST_F(ManagerServicesTest, ScreenChangesLowerAndRaiseTheMusic) {
  // Start-up over: the home screen is shown and has started its music.
  ASSERT_TRUE(testsupport::RunUntil(
      scene, [&] { return testsupport::HomeAtRest(scene, manager->IntroObject()); }, "the home screen's entrance ended",
      6));
  ASSERT_EQ(manager->SoundManager(), sound);
  sound->PlaySound(SoundManager::SoundEvents::AmbientMusic, true);
  // Stays null if no source carries the music's id, which the ASSERT below catches before the
  // pointer is read.
  eng::AudioSource* music = nullptr;
  for (auto* s : sound->AudioSourcesList())
    if (s->InstanceId() == sound->MusicAudioSourceID()) music = s;
  ASSERT_NE(music, nullptr);
  manager->DisplayState("settings");
  // Waits for the volume to come within 1e-5 of its target instead of reading it straight after
  // the state change.
  EXPECT_TRUE(testsupport::RunUntil(
      scene, [&] { return std::fabs(music->Volume() - SoundManager::MUSIC_MIN_VOLUME) < 1e-5f; },
      "any state but home lowers the music", 2));
  manager->DisplayState("home");
  EXPECT_TRUE(testsupport::RunUntil(
      scene, [&] { return std::fabs(music->Volume() - SoundManager::MUSIC_MAX_VOLUME) < 1e-5f; },
      "home raises the music again", 2));
}

TEST(MainSceneTest, TheSoundManagerSitsBesideTheManager) {
  testsupport::TempSave save;
  eng::Scene scene;
  scene.GetPaths().SetPersistentDataPath(save.Dir());  // the main scene points the save there
  BuildMainScene(scene);
  eng::Object* main = scene.Find("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main->GetComponent<Manager>(), nullptr);
  EXPECT_NE(main->GetComponent<SoundManager>(), nullptr);
  scene.RunFrames(2);
  EXPECT_EQ(Manager::GetInstance()->SoundManager(), main->GetComponent<SoundManager>());
  EXPECT_EQ(main->GetComponent<SoundManager>()->AudioSourcesList().size(), 10u);
  EXPECT_EQ(Shared::Persistency().File(), save.File());
}

}  // namespace
