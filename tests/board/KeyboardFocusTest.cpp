// The focus ring: Tab and Shift+Tab over the buttons on top in reading order, Enter and Space pressing
// the one under it as a tap would, the ring out of the way of the pointer, popups taking the focus
// and giving it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/HomePaths.h"
#include "board/KeyboardFocus.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "services/Notification.h"
#include "services/PopupPaths.h"
#include "services/SettingsPaths.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

void Press(eng::Scene& scene, eng::Key key, bool shift = false) {
  eng::KeyEvent e;
  e.key = key;
  e.shift = shift;
  scene.GetInput().PushKey(e);
  scene.Frame();
}

KeyboardFocus& Focus(LevelWorld& world) { return *world.Scene().FindComponent<KeyboardFocus>(); }

std::string Name(eng::Object* o) { return o ? o->Name() : "(none)"; }

std::vector<std::string> Names(const std::vector<eng::Object*>& order) {
  std::vector<std::string> out;
  for (eng::Object* o : order) out.push_back(o->Name());
  return out;
}

// Fourteen levels: every power-up is unlocked on the last (index 13).
std::vector<std::string> Levels() {
  std::vector<std::string> levels(13, leveltest::Three());
  levels.push_back(leveltest::Five());
  return levels;
}

eng::Object* OpenAtRest(LevelWorld& world, std::string_view name) {
  eng::Object* popup = world.GetManager().PopUpManager()->CreatePopup(name, true);
  EXPECT_NE(popup, nullptr);
  if (popup) {
    EXPECT_TRUE(world.RunUntil([&] { return testsupport::AtRest(world.Scene(), *popup); }, "the popup slid in", 3));
  }
  return popup;
}

// What lies on top: the home screen, the level with every power-up, the settings over it.
enum class Screen { Home, Level, Settings };

void ShowScreen(LevelWorld& world, Screen screen) {
  if (screen == Screen::Home) {
    world.GetManager().DisplayState(Manager::STATE_HOME);
    ASSERT_TRUE(world.RunUntilHomeAtRest());
    return;
  }
  world.Show(13);
  world.Run(6);  // the power-ups' tooltip closes by itself
  if (screen == Screen::Settings) {
    ASSERT_NE(OpenAtRest(world, PopUpManager::SETTINGS), nullptr);
  }
}

TEST(FocusOrder, TabAndShiftTabGoThroughTheButtonsInReadingOrderAndWrap) {
  struct Case {
    const char* name;
    Screen screen;
    std::vector<std::string> order;
    std::string first;  // where the first Tab shows the ring: the default button, else the first
  } cases[] = {
      {"home", Screen::Home, {"startButton", "bonusButton", "settingsButton"}, "startButton"},
      {"level",
       Screen::Level,
       {"CoinsHolder", "BookIcon", "LevelsHolder", "mega", "hint", "shuffle", "askfriend"},
       "CoinsHolder"},
      {"settings",
       Screen::Settings,
       {settingspaths::CLOSE_BUTTON, settingspaths::SOUND_ON_BUTTON, settingspaths::MUSIC_ON_BUTTON,
        settingspaths::NOTIFICATIONS_ON_BUTTON, settingspaths::RELATIVE_ADS, settingspaths::LANGUAGE,
        settingspaths::LARGER_LETTERS, settingspaths::HIGH_CONTRAST, settingspaths::REDUCE_MOTION,
        settingspaths::HOW_TO_PLAY, settingspaths::POLICY, settingspaths::GDPR_ROW, settingspaths::HOME_BUTTON},
       settingspaths::CLOSE_BUTTON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld world(Levels());
    eng::Scene& scene = world.Scene();
    ASSERT_NO_FATAL_FAILURE(ShowScreen(world, c.screen));
    KeyboardFocus& focus = Focus(world);
    const std::vector<eng::Object*> order = focus.Order();
    ASSERT_EQ(Names(order), c.order);

    EXPECT_FALSE(focus.Shown());
    Press(scene, eng::Key::Tab);
    EXPECT_TRUE(focus.Shown());
    EXPECT_EQ(Name(focus.Focused()), c.first) << "the first Tab shows the ring without moving on";
    // From the first: forward all the way round, then backward all the way round.
    while (focus.Focused() != order.front()) Press(scene, eng::Key::Tab, true);
    std::vector<std::string> forward, backward;
    for (std::size_t i = 0; i < order.size(); ++i) {
      Press(scene, eng::Key::Tab);
      forward.push_back(Name(focus.Focused()));
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
      Press(scene, eng::Key::Tab, true);
      backward.push_back(Name(focus.Focused()));
    }
    std::vector<std::string> wantForward(c.order.begin() + 1, c.order.end());
    wantForward.push_back(c.order.front());
    std::vector<std::string> wantBackward(c.order.rbegin(), c.order.rend());
    EXPECT_EQ(forward, wantForward);
    EXPECT_EQ(backward, wantBackward);

    // The ring goes round the focused button.
    const eng::Rect ring = focus.RingRect(), button = focus.ScreenRect(*focus.Focused());
    EXPECT_LT(ring.XMin(), button.XMin());
    EXPECT_LT(ring.YMin(), button.YMin());
    EXPECT_GT(ring.XMax(), button.XMax());
    EXPECT_GT(ring.YMax(), button.YMax());
  }
}

// The order is the layout's as it is now: buttons moved are met where they are.
TEST(FocusOrder, FollowsTheButtonsWhereTheyAreNowAndSkipsHiddenAndDisabledOnes) {
  LevelWorld world(Levels());
  ASSERT_NO_FATAL_FAILURE(ShowScreen(world, Screen::Home));
  KeyboardFocus& focus = Focus(world);
  eng::Transform& home = world.GetManager().IntroObject()->GetTransform();
  eng::Transform* start = home.Find(homepaths::START_BUTTON);
  eng::Transform* bonus = home.Find(homepaths::BONUS_BUTTON);
  eng::Transform* gear = home.Find(homepaths::SETTINGS_BUTTON);
  // Side by side, the gear on the left: one row, left to right.
  const eng::Vec3 at = start->Position();
  bonus->SetPosition({at.x + 3, at.y, at.z});
  gear->SetPosition({at.x - 3, at.y + 0.2f, at.z});
  EXPECT_EQ(Names(focus.Order()), (std::vector<std::string>{"settingsButton", "startButton", "bonusButton"}));
  bonus->GetObject().SetActive(false);
  EXPECT_EQ(Names(focus.Order()), (std::vector<std::string>{"settingsButton", "startButton"}));

  // The level's locked power-ups are hidden, and a daily bonus not yet due cannot be collected.
  world.Show(0);
  EXPECT_EQ(Names(focus.Order()), (std::vector<std::string>{"CoinsHolder", "BookIcon", "LevelsHolder"}));
  world.Store().CollectBonus();
  Press(world.Scene(), eng::Key::Tab);
  eng::Object* daily = OpenAtRest(world, PopUpManager::DAILY_BONUS);
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(Names(focus.Order()), (std::vector<std::string>{popuppaths::CLOSE_BUTTON}));
  world.Scene().Frame();
  EXPECT_EQ(Name(focus.Focused()), popuppaths::CLOSE_BUTTON) << "not the default button that cannot be pressed";
}

TEST(FocusRing, EnterAndSpacePressTheFocusedButtonAsATapWouldAndEscapeKeepsItsMeaning) {
  LevelWorld world(Levels());
  eng::Scene& scene = world.Scene();
  ASSERT_NO_FATAL_FAILURE(ShowScreen(world, Screen::Home));
  KeyboardFocus& focus = Focus(world);
  eng::Object* gear = &world.GetManager().IntroObject()->GetTransform().Find(homepaths::SETTINGS_BUTTON)->GetObject();
  Press(scene, eng::Key::Tab);
  Press(scene, eng::Key::Tab, true);  // from Play back round to the gear
  ASSERT_EQ(focus.Focused(), gear);

  // Enter: the gear's click, its punch, and the settings it opens.
  eng::Audio& audio = scene.Service<eng::Audio>();
  audio.ClearPlayed();
  Press(scene, eng::Key::Enter);
  EXPECT_TRUE(std::any_of(audio.Played().begin(), audio.Played().end(),
                          [](const eng::PlayRecord& p) { return p.clip.find("Click") != std::string::npos; }));
  EXPECT_TRUE(scene.Service<eng::TweenRunner>().IsTweening(*gear)) << "the press's punch";
  PopUpManager& popups = *world.GetManager().PopUpManager();
  eng::Object* settings = popups.TopPopup();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->Name().rfind("SettingsPopup", 0), 0u) << settings->Name();
  EXPECT_TRUE(focus.Shown());

  // The popup takes the focus once its buttons are in; Space presses a switch.
  ASSERT_TRUE(world.RunUntil([&] { return testsupport::AtRest(scene, *settings); }, "the settings slid in", 3));
  EXPECT_EQ(Name(focus.Focused()), settingspaths::CLOSE_BUTTON);
  Press(scene, eng::Key::Tab);
  ASSERT_EQ(Name(focus.Focused()), settingspaths::SOUND_ON_BUTTON);
  ASSERT_TRUE(world.Store().SoundsEnabled());
  Press(scene, eng::Key::Space);
  EXPECT_FALSE(world.Store().SoundsEnabled());
  auto* sound = focus.Focused() ? focus.Focused()->GetComponent<eng::UIButton>() : nullptr;
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->TargetGraphic(), nullptr);
  EXPECT_EQ(sound->TargetGraphic()->Tint(), sound->GetColors().pressed) << "seen pressed, as under a finger";
  EXPECT_TRUE(popups.TopPopup() == settings) << "the switch leaves the popup up";

  // Escape still closes the popup, and the focus is back on the gear that opened it.
  Press(scene, eng::Key::Escape);
  ASSERT_TRUE(world.RunUntil([&] { return popups.Popups().empty(); }, "the settings went", 3));
  scene.Frame();
  EXPECT_EQ(focus.Focused(), gear);
  EXPECT_TRUE(focus.Shown());
}

TEST(FocusRing, HiddenUntilTheFirstTabAndAgainAfterAPointerPressWhenEnterPressesTheDefaultButton) {
  LevelWorld world(Levels());
  eng::Scene& scene = world.Scene();
  ASSERT_NO_FATAL_FAILURE(ShowScreen(world, Screen::Home));
  KeyboardFocus& focus = Focus(world);
  scene.Frame();
  EXPECT_FALSE(focus.Shown());
  EXPECT_EQ(focus.RingRect().width, 0) << "no ring drawn before the first Tab";
  Press(scene, eng::Key::Tab);
  Press(scene, eng::Key::Tab);
  ASSERT_EQ(Name(focus.Focused()), homepaths::BONUS_BUTTON);
  EXPECT_GT(focus.RingRect().width, 0);

  // A press of the pointer on nothing in particular: the ring goes.
  const eng::Vec2 empty{5, static_cast<float>(scene.GetCamera().GetScreen().height) - 5};
  scene.GetInput().PressPointer(empty);
  scene.Frame();
  scene.GetInput().ReleasePointer(empty);
  scene.Frame();
  EXPECT_FALSE(focus.Shown());
  EXPECT_EQ(focus.RingRect().width, 0);
  ASSERT_TRUE(world.GetManager().PopUpManager()->Popups().empty());

  // Enter is the default button's again: Play, not the bonus the ring was on.
  Press(scene, eng::Key::Enter);
  EXPECT_EQ(*world.GetManager().CurrentState(), Manager::STATE_GAME);
  EXPECT_TRUE(world.GetManager().PopUpManager()->Popups().empty());
}

// On the level the ring takes Enter and Space only while no word is typed: with letters typed Enter
// tries the word and Space shuffles, as they always did.
TEST(FocusRing, OnTheLevelATypedWordKeepsEnterAndSpace) {
  struct Case {
    const char* name;
    eng::Key key;
    bool typed;
    bool bookOpens, wordTried, shuffled;
  } cases[] = {
      {"Enter, nothing typed", eng::Key::Enter, false, true, false, false},
      {"Enter, a word typed", eng::Key::Enter, true, false, true, false},
      {"Space, nothing typed", eng::Key::Space, false, true, false, false},
      {"Space, a word typed", eng::Key::Space, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld world(Levels());
    eng::Scene& scene = world.Scene();
    ASSERT_NO_FATAL_FAILURE(ShowScreen(world, Screen::Level));
    KeyboardFocus& focus = Focus(world);
    SelectionBoard& board = *world.Shown()->Board();
    std::vector<std::string> tried;
    auto conn = board.OnWordSelected.Add([&](const std::string& w) { tried.push_back(w); });
    Press(scene, eng::Key::Tab);
    Press(scene, eng::Key::Tab);
    ASSERT_EQ(Name(focus.Focused()), "BookIcon");
    if (c.typed) {
      scene.GetInput().PushText("ΑΒ");
      scene.Frame();
      ASSERT_TRUE(board.Typing());
    }
    Press(scene, c.key);
    PopUpManager& popups = *world.GetManager().PopUpManager();
    eng::Object* top = popups.TopPopup();
    EXPECT_EQ(top && top->Name().rfind("ExtraWordsPopup", 0) == 0, c.bookOpens) << Name(top);
    EXPECT_EQ(!tried.empty(), c.wordTried);
    EXPECT_EQ(board.ShuffleTween().IsActive(), c.shuffled);
  }
}

// A popup opened over the ring takes the focus (its default button); a button destroyed under the
// ring leaves nothing behind, and Tab starts again from the first.
TEST(FocusRing, APopupTakesTheFocusAndAButtonDestroyedUnderTheRingLeavesNothingBehind) {
  LevelWorld world(Levels());
  eng::Scene& scene = world.Scene();
  ASSERT_NO_FATAL_FAILURE(ShowScreen(world, Screen::Level));
  KeyboardFocus& focus = Focus(world);
  Press(scene, eng::Key::Tab);
  ASSERT_EQ(Name(focus.Focused()), "CoinsHolder");

  PopUpManager& popups = *world.GetManager().PopUpManager();
  Notification* note = popups.CreateNotification("?", true);
  ASSERT_NE(note, nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return testsupport::AtRest(scene, note->GetObject()); }, "the message slid in", 3));
  scene.Frame();
  ASSERT_NE(note->YesButton(), nullptr);
  EXPECT_EQ(focus.Focused(), &note->YesButton()->GetObject()) << Name(focus.Focused());
  std::vector<Notification::NotificationResponse> answers;
  auto conn = note->OnResponse.Add([&](Notification::NotificationResponse r) { answers.push_back(r); });
  Press(scene, eng::Key::Tab);
  eng::Object* next = focus.Focused();
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next, &note->YesButton()->GetObject());

  // Gone at the end of the frame, while the ring is on it.
  scene.Destroy(next);
  scene.Frame();
  EXPECT_EQ(focus.Focused(), nullptr);
  EXPECT_EQ(focus.RingRect().width, 0);
  Press(scene, eng::Key::Enter);  // the default button, as with no ring
  EXPECT_EQ(answers, (std::vector<Notification::NotificationResponse>{Notification::NotificationResponse::Ok}));
  ASSERT_TRUE(world.RunUntil([&] { return popups.Popups().empty(); }, "the message went", 3));
  scene.Frame();
  EXPECT_EQ(Name(focus.Focused()), "CoinsHolder") << "back on the button focused under it";
}

// The ring is drawn over everything in its two colours, a light band between dark edges, whatever
// lies under it.
TEST(FocusRing, IsDrawnInItsLightAndDarkBandsOnEveryScreenPortraitAndLandscape) {
  const char* dir = std::getenv("QV_FOCUS_SHOTS");
  for (const leveltest::ScreenDef size : {leveltest::ScreenDef{540, 960}, leveltest::ScreenDef{1280, 720}})
  for (Screen screen : {Screen::Home, Screen::Level, Screen::Settings}) {
    const int index = static_cast<int>(screen);
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + std::to_string(index));
    LevelWorld world(Levels(), size);
    eng::Scene& scene = world.Scene();
    auto graphics = eng::Graphics::CreateSoftware(size.width, size.height);
    ASSERT_TRUE(graphics);
    graphics->Attach(scene);
    ASSERT_NO_FATAL_FAILURE(ShowScreen(world, screen));
    KeyboardFocus& focus = Focus(world);
    for (int i = 0; i <= index; ++i) Press(scene, eng::Key::Tab);
    ASSERT_NE(focus.Focused(), nullptr);
    graphics->Draw(scene);
    eng::PixelImage image;
    ASSERT_TRUE(graphics->ReadPixels(image));
    if (dir) {
      std::filesystem::create_directories(dir);
      eng::Screenshot::WriteFile(std::filesystem::path(dir) /
                                     ("focus_" + std::to_string(size.width) + "_" + std::to_string(index) + ".png"),
                                 eng::Screenshot::EncodePng(image));
    }
    // Across the ring's left side from outside in: dark, light, dark.
    const eng::Rect ring = focus.RingRect(), button = focus.ScreenRect(*focus.Focused());
    const int y = image.height - 1 - static_cast<int>(ring.Center().y);
    std::vector<eng::Color> across;
    for (int x = static_cast<int>(ring.XMin()); x < static_cast<int>(button.XMin()); ++x)
      across.push_back(image.At(x, y));
    auto dark = [](eng::Color c) { return c.r < 0.15f && c.g < 0.15f && c.b < 0.2f; };
    auto light = [](eng::Color c) { return c.r > 0.9f && c.g > 0.75f && c.b < 0.35f; };
    ASSERT_FALSE(across.empty());
    EXPECT_TRUE(dark(across.front()));
    const auto firstLight = std::find_if(across.begin(), across.end(), light);
    ASSERT_NE(firstLight, across.end()) << "no light band";
    EXPECT_TRUE(std::any_of(firstLight, across.end(), dark)) << "no dark edge inside the light band";
  }
}

}  // namespace
