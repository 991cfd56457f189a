/*
 * Drives the popup manager in a small scene and checks the list of open popups, the shared shadow,
 * the slide sounds and the answers a notification raises. The fixture registers plain templates
 * under names of its own, points the manager's entries at them and runs one frame; a test then
 * opens popups by name, lets frames pass until things rest, and looks at the result. A closing
 * popup stays in the manager's list while it slides, so tests wait for the list to change instead
 * of reading it right after a close. The notification tests run on the same scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/RayCast.h"
#include "content/Sorting.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "services/Button.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

namespace {

// World and canvas popups of our own, so the real templates stay untouched.
const bool kTemplates = [] {
  // No canvas and no inner container: the world popup is a bare sprite, so its slide can be read
  // from the root's own position.
  eng::Templates::Register("PopupTestWorld",
                           [](eng::Object& root) { root.AddComponent<eng::SpriteRenderer>(eng::Sprites::White()); });
  eng::Templates::Register("PopupTestCanvas", [](eng::Object& root) {
    root.AddComponent<eng::Canvas>();
    root.GetScene().CreateObject("MainContainer", &root.GetTransform()).AddComponent<eng::RectTransform>();
  });
  // Built like PopupTestCanvas apart from the tag, so the coin rain's silence and lack of a shadow
  // can't come from a different layout.
  eng::Templates::Register("PopupTestCoinRain", [](eng::Object& root) {
    root.SetTag("CoinRain");
    root.AddComponent<eng::Canvas>();
    root.GetScene().CreateObject("MainContainer", &root.GetTransform()).AddComponent<eng::RectTransform>();
  });
  return true;
}();

// The two pointers belong to components on the scene's "Main" object, so they hold for as long as
// the scene does.
class PopUpManagerTest : public ::testing::Test {
 protected:
  PopUpManagerTest() {
    eng::Object& main = scene.CreateObject("Main");
    manager = &main.AddComponent<Manager>();
    manager->introPrefab = "PopupTestCanvas";  // keeps start-up from opening the real home screen
    popups = &main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    // Wide and square get the same template, so no test depends on which one the screen's shape
    // selects. The name is compared as a std::string because == on two char pointers would compare
    // addresses.
    for (const char* name : {"Store", "Settings", "DailyBonus"}) {
      popups->Info(name)->wide = popups->Info(name)->square =
          name == std::string("Store") ? "PopupTestWorld" : "PopupTestCanvas";
    }
    popups->Info("CoinRain")->wide = popups->Info("CoinRain")->square = "PopupTestCoinRain";
    scene.Frame();
  }

  // A running total over what this scene has played, in either spelling; a test that opens several
  // popups compares the count before and after.
  int Wooshes() {
    auto& played = scene.Service<eng::Audio>().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [](const eng::PlayRecord& r) {
      return r.clip.find("Woosh") != std::string::npos || r.clip.find("woosh") != std::string::npos;
    }));
  }
  // The popup slid in and the shadow faded up, as a player would find them.
  void RunUntilAtRest(eng::Object* popup) {
    ASSERT_NE(popup, nullptr);
    // The Ref turns false once the object is destroyed, and the condition looks at it first, so
    // AtRest isn't handed a popup that is gone.
    eng::Ref<eng::Object> ref(popup);
    EXPECT_TRUE(testsupport::RunUntil(
        scene, [&] { return ref && testsupport::AtRest(scene, *ref) && !ShadowFading(); }, "the popup at rest", 2));
  }
  // False when there is no shadow or it has no sprite, so a popup opened without one can still
  // count as at rest.
  bool ShadowFading() {
    auto* shadow = popups->Shadow() ? popups->Shadow()->GetComponent<eng::SpriteRenderer>() : nullptr;
    return shadow && scene.Service<eng::TweenRunner>().IsTweening(*shadow);
  }
  void RunUntilOpen(const std::vector<eng::Object*>& open) {
    EXPECT_TRUE(testsupport::RunUntil(
        scene, [&] { return popups->Popups() == open; }, "the others closed", 2));
  }
  bool ShadowShown() const { return popups->Shadow() && popups->Shadow()->ActiveInHierarchy(); }

  // Declared before the scene, so it is built first and destroyed last: the temporary save still
  // stands while the scene is torn down.
  testsupport::TempSave save;
  eng::Scene scene;
  Manager* manager = nullptr;
  PopUpManager* popups = nullptr;
};

// The lookup is exact: "settings" and "STORE" differ from known names in case alone. No fade may
// have begun, so the alpha is compared with 0 exactly.
TEST_F(PopUpManagerTest, UnknownNameOpensNothing) {
  eng::LogCapture log;
  for (const char* name : {"settings", "", "Unknown", "STORE"}) {
    EXPECT_EQ(popups->CreatePopup(name, true), nullptr) << name;
  }
  EXPECT_TRUE(popups->Popups().empty());
  EXPECT_FALSE(ShadowShown());
  EXPECT_EQ(popups->ShadowAlpha(), 0.0f);
}

TEST_F(PopUpManagerTest, MissingTemplateReturnsNullAndSaysSo) {
  popups->Info("Tutorial")->wide = popups->Info("Tutorial")->square = "NoSuchTemplate";
  eng::LogCapture log;
  EXPECT_EQ(popups->CreatePopup("Tutorial", true), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("NoSuchTemplate"));
  EXPECT_TRUE(popups->Popups().empty());
  EXPECT_FALSE(ShadowShown());
}

TEST_F(PopUpManagerTest, WorldPopupSlidesUpAndShadowFadesIn) {
  const float h = Manager::GetCameraSize().y;
  eng::Object* store = popups->CreatePopup("Store", true);
  ASSERT_NE(store, nullptr);
  // It starts two camera heights below the centre: with a height of 10, at y -20, ending at 0.
  EXPECT_FLOAT_EQ(store->GetTransform().Position().y, -2 * h);
  EXPECT_TRUE(ShadowShown());
  scene.RunSeconds(0.5);
  EXPECT_NEAR(store->GetTransform().Position().y, 0, 1e-4);
  scene.RunSeconds(0.4);
  EXPECT_NEAR(popups->ShadowAlpha(), 0.5f, 1e-4);
  EXPECT_EQ(Wooshes(), 1);
}

// False means that this popup doesn't ask for a shadow itself, not that one already shown should
// go away.
TEST_F(PopUpManagerTest, ShadowFlagFalseNeverHidesAShownShadow) {
  RunUntilAtRest(popups->CreatePopup("Settings", true));
  ASSERT_NEAR(popups->ShadowAlpha(), 0.5f, 1e-4);
  RunUntilAtRest(popups->CreatePopup("DailyBonus", false));
  EXPECT_TRUE(ShadowShown());
  EXPECT_NEAR(popups->ShadowAlpha(), 0.5f, 1e-4);
}

TEST_F(PopUpManagerTest, LowerPopupClosesShadowStaysForTheOther) {
  // The popup that asked for the shadow is closed first, so the shadow has to depend on what is
  // still open, not on who asked for it.
  eng::Object* lower = popups->CreatePopup("Settings", true);
  eng::Object* upper = popups->CreatePopup("DailyBonus", false);
  RunUntilAtRest(lower);
  RunUntilAtRest(upper);
  popups->ClosePopup(lower);
  EXPECT_EQ(popups->Popups().size(), 2u) << "a closing popup stays listed during its slide";
  RunUntilOpen({upper});
  ASSERT_EQ(popups->Popups(), std::vector<eng::Object*>{upper});
  EXPECT_TRUE(ShadowShown());
  EXPECT_NEAR(popups->ShadowAlpha(), 0.5f, 1e-4);

  popups->ClosePopup(upper);
  RunUntilOpen({});
  EXPECT_FALSE(ShadowShown());
  EXPECT_EQ(popups->ShadowAlpha(), 0.0f);
}

TEST_F(PopUpManagerTest, OnlyACoinRainLeftHidesTheShadow) {
  eng::Object* bonus = popups->CreatePopup("DailyBonus", true);
  RunUntilAtRest(bonus);
  const int wooshesBefore = Wooshes();
  eng::Object* rain = popups->CreatePopup("CoinRain", false);
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(Wooshes(), wooshesBefore) << "a canvas coin rain opens silently";
  popups->ClosePopup(bonus);
  RunUntilOpen({rain});
  // The list still holds one popup here, so a shadow kept for as long as the list isn't empty
  // would fail.
  EXPECT_FALSE(ShadowShown());
  const int wooshesAfter = Wooshes();
  popups->ClosePopup(rain);
  EXPECT_EQ(Wooshes(), wooshesAfter) << "closing a coin rain is silent";
  RunUntilOpen({});
}

TEST_F(PopUpManagerTest, TapOnTheShadowClosesNothing) {
  eng::Object* settings = popups->CreatePopup("Settings", true);
  RunUntilAtRest(settings);
  auto* button = popups->Shadow()->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  button->SetMouseState(Button::ON_MOUSE_DOWN);
  button->SetMouseState(Button::ON_MOUSE_UP);
  // A closing popup stays listed during its slide, so an immediate look could miss a wrong close;
  // a second lets the slide end.
  scene.RunSeconds(1);
  EXPECT_EQ(popups->Popups(), std::vector<eng::Object*>{settings});
  EXPECT_TRUE(ShadowShown());
}

TEST_F(PopUpManagerTest, TapsDoNotReachTheWorldBeneathAnOpenPopup) {
  // A pressable sprite where the wheel would be, and the game's pointer dispatch.
  eng::Object& tile = scene.CreateObject("Tile");
  tile.GetTransform().SetPosition({0, -4, 0});
  auto& r = tile.AddComponent<eng::SpriteRenderer>(eng::Sprites::White());
  r.SetSortingLayer(sorting::kBoard);
  tile.AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
  int clicks = 0;
  auto conn = tile.AddComponent<Button>().OnClick.Add([&] { ++clicks; });
  scene.CreateObject("Dispatch").AddComponent<RayCast>();

  // The tap lands on the middle of the tile's 2 by 2 collider, at the same screen point each time,
  // so what differs between taps is the popup above it.
  const eng::Vec2 at = scene.GetCamera().WorldToScreenPoint({0, -4, 0});
  auto tap = [&] {
    scene.GetInput().PressPointer(at);
    scene.Frame();
    scene.GetInput().ReleasePointer(at);
    scene.Frame();
  };
  tap();
  ASSERT_EQ(clicks, 1) << "the tile is reachable with no popup open";

  eng::Object* settings = popups->CreatePopup("Settings", true);
  RunUntilAtRest(settings);
  tap();
  EXPECT_EQ(clicks, 1) << "the shadow takes the tap";
  popups->ClosePopup(settings);
  RunUntilOpen({});
  // Over the three taps the count goes 1, 1, 2: reached, blocked, reached again.
  tap();
  EXPECT_EQ(clicks, 2);
  // The handler writes to a local of this test while the tile lives on with the scene, so it is
  // cut off before the local goes.
  conn.Disconnect();
}

class NotificationTest : public PopUpManagerTest {};

TEST_F(NotificationTest, EachAnswerIsRaisedBeforeTheClosingSlide) {
  struct Case {
    const char* button;
    Notification::NotificationResponse expected;
  };
  for (const Case& c :
       {Case{"Yes", Notification::NotificationResponse::Ok}, Case{"No", Notification::NotificationResponse::Cancel},
        Case{"Close", Notification::NotificationResponse::Close}}) {
    Notification* note = popups->CreateNotification("Body", true);
    ASSERT_NE(note, nullptr);
    RunUntilAtRest(&note->GetObject());
    eng::Transform* container = note->GetTransform().Find("MainContainer");
    ASSERT_NE(container, nullptr);
    std::vector<Notification::NotificationResponse> answers;
    // Starts away from 0, so the check below fails if no answer comes.
    float containerYAtAnswer = -1;
    auto conn = note->OnResponse.Add([&](Notification::NotificationResponse r) {
      answers.push_back(r);
      containerYAtAnswer = container->LocalPosition().y;
    });
    eng::UIButton* b = c.button == std::string("Yes")  ? note->YesButton()
                       : c.button == std::string("No") ? note->NoButton()
                                                       : note->CloseButton();
    ASSERT_NE(b, nullptr);
    b->Press();
    // No frame has run since the press, so the answer has to be raised within Press itself.
    EXPECT_EQ(answers, std::vector<Notification::NotificationResponse>{c.expected}) << c.button;
    EXPECT_NEAR(containerYAtAnswer, 0, 1e-4) << "answered before the slide moved";
    b->Press();  // a second press while it slides out answers nothing more
    EXPECT_EQ(answers.size(), 1u);
    eng::Ref<eng::Object> ref(&note->GetObject());
    EXPECT_TRUE(testsupport::RunUntil(
        scene, [&] { return !ref; }, "destroyed after its slide", 2));
    conn.Disconnect();
  }
  EXPECT_FALSE(ShadowShown());
}

TEST_F(NotificationTest, TextsComeFromTheLocale) {
  ASSERT_TRUE(testsupport::RunUntil(
      scene, [&] { return manager->Locale() && manager->Locale()->Loaded(); }, "the locale file is in", 2));
  Notification* note = popups->CreateNotification("Θέλεις να συνεχίσεις;", true);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Body()->GetText(), "Θέλεις να συνεχίσεις;");
  ASSERT_NE(manager->Locale(), nullptr);
  EXPECT_EQ(note->Title()->GetText(), manager->Locale()->GetString("popup_Notification_title"));
  EXPECT_EQ(note->YesText()->GetText(), manager->Locale()->GetString("popup_Notification_yesButton"));
  EXPECT_EQ(note->NoText()->GetText(), manager->Locale()->GetString("popup_Notification_noButton"));

  // A change of language while it is open: the fixed labels follow, the caller's message stays.
  const std::string greekTitle = note->Title()->GetText();
  manager->Locale()->ChangeLocale("en_US");
  scene.Frame();
  ASSERT_EQ(manager->Locale()->Locale(), "en_US");
  // Without this check, a title and a lookup that both stayed Greek would still match on the next
  // line.
  EXPECT_NE(note->Title()->GetText(), greekTitle);
  EXPECT_EQ(note->Title()->GetText(), manager->Locale()->GetString("popup_Notification_title"));
  EXPECT_EQ(note->YesText()->GetText(), manager->Locale()->GetString("popup_Notification_yesButton"));
  EXPECT_EQ(note->NoText()->GetText(), manager->Locale()->GetString("popup_Notification_noButton"));
  EXPECT_EQ(note->Body()->GetText(), "Θέλεις να συνεχίσεις;");
}

TEST_F(NotificationTest, WithoutCancelOnlyTheCentredGreenButtonShows) {
  Notification* note = popups->CreateNotification("Body", false);
  ASSERT_NE(note, nullptr);
  RunUntilAtRest(&note->GetObject());
  EXPECT_FALSE(note->NoButton()->GetObject().ActiveInHierarchy());
  EXPECT_TRUE(note->YesButton()->GetObject().ActiveInHierarchy());
  auto* yes = note->YesButton()->GetObject().GetComponent<eng::RectTransform>();
  auto* parent = note->YesButton()->GetObject().Parent()->GetComponent<eng::RectTransform>();
  // With a button 300 wide in a parent 900 wide this gives (300 - 900) / 2 = -300; as an offset
  // from the parent's right edge to the button's own, that leaves 300 free on both sides.
  EXPECT_FLOAT_EQ(yes->AnchoredPosition().x, (yes->SizeDelta().x - parent->SizeDelta().x) / 2);
  // The button now sits in the middle of the panel.
  const eng::Vec2 yesCentre = yes->LocalToScreen({0, 0});
  const eng::Vec2 yesLeft = yes->LocalToScreen({yes->GetRect().XMin(), 0});
  const eng::Vec2 yesRight = yes->LocalToScreen({yes->GetRect().XMax(), 0});
  const eng::Vec2 panelCentre = parent->LocalToScreen(parent->GetRect().Center());
  // Measured again on the screen from the button's two edges, so the result doesn't depend on its
  // pivot; one pixel of difference is allowed.
  EXPECT_NEAR((yesLeft.x + yesRight.x) / 2, panelCentre.x, 1.0f);
  (void)yesCentre;

  std::vector<Notification::NotificationResponse> answers;
  auto conn = note->OnResponse.Add([&](Notification::NotificationResponse r) { answers.push_back(r); });
  note->CloseButton()->Press();
  EXPECT_EQ(answers, std::vector<Notification::NotificationResponse>{Notification::NotificationResponse::Close});
  conn.Disconnect();
}

}  // namespace
