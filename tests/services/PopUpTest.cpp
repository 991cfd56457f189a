// The steps every popup shares: what it records, and the order it closes in. A small popup of our own
// on a canvas template, opened and closed through the popup manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "services/PopUp.h"
#include "services/PopUpManager.h"
#include "services/PopupPaths.h"
#include "services/SoundManager.h"
#include "support/TempSave.h"

namespace {

// Writes down what it sees at each step, so a test can tell the order.
class TestPopUp : public PopUp {
 public:
  explicit TestPopUp(CloseSound sound = CloseSound::Click) : PopUp(sound) {}

  // Set by the test before the first frame: an event and an object that outlive the popup.
  eng::Event<>* outside = nullptr;
  eng::Ref<eng::Transform> spinner;
  PopUpManager* popups = nullptr;

  std::vector<std::string> steps;
  int answers = 0;
  eng::Ref<eng::UIButton> button;

  void Answer() {
    AnswerAndClose([this] {
      ++answers;
      steps.push_back(Seen("answer"));
      // A press while answering never answers twice.
      Answer();
    });
  }

 private:
  void Start() override {
    button = GetObject().GetComponentInChildren<eng::UIButton>(true);
    OnClick(button.Get(), [this] { Answer(); });
    Subscribe(outside->Add([this] { steps.push_back("outside"); }));
    Record(eng::tween::LocalRotate(*spinner, {0, 0, 360}, 4, eng::RotateMode::FastBeyond360)
               .SetRelative()
               .SetLoops(-1, eng::LoopType::Restart));
    StartRoutine(Later());
  }
  eng::Routine Later() {
    co_await eng::WaitForSeconds(2);
    steps.push_back("routine");
  }
  void OnClosing() override { steps.push_back(Seen("closing")); }
  // The state of the other steps at this moment.
  std::string Seen(const std::string& step) const {
    const bool tweening = spinner && eng::tween::IsTweening(*spinner.Get());
    const bool handedOver = popups && popups->IsClosing(&GetObject());
    return step + (outside->HasSubscribers() ? " subscribed" : "") + (tweening ? " tweening" : "") +
           (handedOver ? " handed-over" : "");
  }
};

class SilentPopUp : public TestPopUp {
 public:
  SilentPopUp() : TestPopUp(CloseSound::Silent) {}
};

template <class C>
void Build(eng::Object& root) {
  eng::Scene& scene = root.GetScene();
  root.AddComponent<eng::Canvas>();
  eng::Object& main = scene.CreateObject(popuppaths::MAIN_CONTAINER, &root.GetTransform());
  main.AddComponent<eng::RectTransform>();
  eng::Object& button = scene.CreateObject("Button", &main.GetTransform());
  button.AddComponent<eng::RectTransform>();
  button.AddComponent<eng::UIButton>();
  root.AddComponent<C>();
}

const bool kTemplates = [] {
  eng::Templates::Register("PopUpTestClick", [](eng::Object& root) { Build<TestPopUp>(root); });
  eng::Templates::Register("PopUpTestSilent", [](eng::Object& root) { Build<SilentPopUp>(root); });
  return true;
}();

class PopUpTest : public ::testing::Test {
 protected:
  void Boot(bool withManager = true) {
    testsupport::TempSave::ProvideTo(scene);
    eng::Object& main = scene.CreateObject("Main");
    if (withManager) popups = &main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    if (popups) {
      popups->Info(PopUpManager::SETTINGS)->wide = popups->Info(PopUpManager::SETTINGS)->square = "PopUpTestClick";
      popups->Info(PopUpManager::TUTORIAL)->wide = popups->Info(PopUpManager::TUTORIAL)->square = "PopUpTestSilent";
    }
    scene.Frame();
  }
  TestPopUp* Open(std::string_view name) {
    eng::Object* object = popups
                              ? popups->CreatePopup(name, true)
                              : scene.Instantiate(name == PopUpManager::TUTORIAL ? "PopUpTestSilent" : "PopUpTestClick",
                                                  {}, {}, nullptr, false);
    if (!object) return nullptr;
    auto* popup = object->GetComponent<TestPopUp>();
    popup->popups = popups;
    popup->outside = &outside;
    popup->spinner = &spinner;
    scene.Frame();
    return popup;
  }
  int Clicks() {
    auto& played = scene.Service<eng::Audio>().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [](const eng::PlayRecord& r) {
      return r.clip.find("AbstractClick") != std::string::npos;
    }));
  }

  testsupport::TempSave save;
  eng::Scene scene;
  PopUpManager* popups = nullptr;
  eng::Event<> outside;
  eng::Transform& spinner = scene.CreateObject("Spinner").GetTransform();
};

TEST_F(PopUpTest, ClosesOnceInTheFixedOrder) {
  Boot();
  TestPopUp* popup = Open(PopUpManager::SETTINGS);
  ASSERT_NE(popup, nullptr);
  scene.RunSeconds(0.5);
  const eng::Vec3 turned = popup->spinner->LocalEulerAngles();
  const int clicks = Clicks();

  popup->button->Press();
  // Answered while everything was still on, then the click, handlers off, tweens stopped, and only
  // then handed over.
  EXPECT_EQ(popup->steps, (std::vector<std::string>{"answer subscribed tweening", "closing"}));
  EXPECT_EQ(popup->answers, 1);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_TRUE(popup->Closing());
  EXPECT_TRUE(popups->IsClosing(&popup->GetObject()));
  EXPECT_EQ(popup->RecordedTweens(), 0u);
  EXPECT_EQ(popup->spinner->LocalEulerAngles(), turned) << "stopped where it was, not completed";

  // Nothing answers or clicks again while it slides out; the listener and the routine are gone.
  eng::Ref<eng::Object> object(&popup->GetObject());
  popup->button->Press();
  outside.Invoke();
  popup->ClosePopUp();
  scene.RunSeconds(0.3);
  EXPECT_EQ(popup->answers, 1);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(popup->steps.size(), 2u);
  scene.RunSeconds(0.3);
  EXPECT_FALSE(object) << "the popup manager destroyed it after the slide";
}

TEST_F(PopUpTest, ClickOnlyWhereThePopupAsksForIt) {
  struct Case {
    std::string_view name;
    int clicks;
  };
  for (const Case& c : {Case{PopUpManager::SETTINGS, 1}, Case{PopUpManager::TUTORIAL, 0}}) {
    SCOPED_TRACE(std::string(c.name));
    scene.Service<eng::Audio>().ClearPlayed();
    if (!popups) Boot();
    TestPopUp* popup = Open(c.name);
    ASSERT_NE(popup, nullptr);
    popup->ClosePopUp();
    EXPECT_EQ(Clicks(), c.clicks);
    EXPECT_EQ(popup->steps, std::vector<std::string>{"closing"});
    EXPECT_TRUE(popups->IsClosing(&popup->GetObject()));
    scene.RunSeconds(1);
  }
}

TEST_F(PopUpTest, DestroyedUnclosedLetsGoOfWhatItHeld) {
  Boot();
  TestPopUp* popup = Open(PopUpManager::SETTINGS);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(outside.HasSubscribers());
  ASSERT_TRUE(eng::tween::IsTweening(spinner));
  // Taken down with its scene object, as a screen change does, without closing.
  eng::Ref<eng::Object> object(&popup->GetObject());
  scene.Destroy(object.Get());
  scene.Frame();
  EXPECT_FALSE(object);
  EXPECT_FALSE(outside.HasSubscribers());
  EXPECT_FALSE(eng::tween::IsTweening(spinner));
  outside.Invoke();  // reaches nothing that is gone
}

TEST_F(PopUpTest, WithoutAPopupManagerItSaysSoAndGoes) {
  Boot(/*withManager=*/false);
  TestPopUp* popup = Open(PopUpManager::SETTINGS);
  ASSERT_NE(popup, nullptr);
  eng::Ref<eng::Object> object(&popup->GetObject());
  eng::LogCapture log;
  popup->ClosePopUp();
  EXPECT_TRUE(log.ContainsSubstring("no popup manager"));
  scene.Frame();
  EXPECT_FALSE(object) << "not left open with its handlers off";
}

}  // namespace
