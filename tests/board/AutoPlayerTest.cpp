// The autoplay player: a level played end to end through the pointer, on the shipped levels and on a
// small one, and the failures it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/AutoPlayer.h"
#include "board/KeyboardFocus.h"
#include "content/MainScene.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "flow/Shared.h"
#include "level/LevelInfo.h"
#include "level/LevelLoader.h"
#include "platform/Browser.h"
#include "services/Accessibility.h"
#include "services/LargerText.h"
#include "services/PopUpManager.h"
#include "services/Settings.h"
#include "services/SettingsPaths.h"
#include "tests/board/LevelWorld.h"
#include "tests/support/TempSave.h"

namespace {

bool Has(const std::vector<std::string>& list, const std::string& w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

// Runs until the player is done or the game clock passes the limit.
void RunUntilDone(eng::Scene& scene, AutoPlayer& player, double limit) {
  while (!player.Done() && scene.GetTime().unscaledTime < limit) scene.Frame();
}

TEST(AutoPlayer, ClearsTheFirstShippedLevelsThroughThePointerOnAFreshSave) {
  testsupport::TempSave save;
  eng::SceneConfig config;
  config.screen = {1080, 1920, {0, 0, 1080, 1920}};
  eng::Scene scene(config);
  scene.GetPaths().SetPersistentDataPath(save.Dir());
  BuildMainScene(scene);
  AutoPlayer& player = scene.Service<AutoPlayer>();
  int calls = 0, status = -1;
  eng::LogCapture log;
  player.Play(2, [&](int s, const std::string&) {
    ++calls;
    status = s;
  });
  RunUntilDone(scene, player, 90);

  ASSERT_TRUE(player.Done()) << "still playing after 90 s";
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(status, 0) << player.Message();
  EXPECT_EQ(player.Message(), "2 levels cleared");
  EXPECT_EQ(player.LevelsCleared(), 2);
  // In by the home screen's start button and on by the level-cleared screen's, both tapped.
  EXPECT_FALSE(log.Contains("Autoplay: no start button on the home screen; switching to the game state"));
  EXPECT_EQ(log.Count("Destroying level"), 1);

  // On the first level it spelled a wrong word first, then every grid word.
  LevelInfo* first = Manager::GetInstance()->GetLevelLoader()->GetLevel(0);
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(player.Played().empty());
  EXPECT_EQ(utf8::Length(player.Played().front()), 2u);
  EXPECT_FALSE(Has(first->AllWords(), player.Played().front()));
  for (const WordLocation& w : first->WordsLocation()) EXPECT_TRUE(Has(player.Played(), w.Word())) << w.Word();

  // The daily bonus, due on a fresh save, came first: opened with its button and collected once
  // before the start button was pressed. The consent banner, up 2 s after the start, was answered.
  const auto& lines = log.Lines();
  auto at = [&](std::string_view line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_EQ(log.Count("Res: True"), 1);
  EXPECT_EQ(log.Count("Res: False"), 0);
  EXPECT_LT(at("Res: True"), at("Autoplay: playing level 1"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.begin() + at("Res: True"),
                          [](const std::string& l) { return l.rfind("Autoplay: tapping the button", 0) == 0; }),
            3)
      << "the consent banner's yes, the bonus button, then collect";
  EXPECT_LT(at("User response received: personalised"), at("Res: True")) << "the banner answered when it came up";

  // The file says the next level is the current one, with the bonus and two rewards paid.
  testsupport::TempSave::Restart();
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 2);
  EXPECT_EQ(Shared::Persistency().Coins(), 500 + 100 + 2 * 15);
  EXPECT_GT(Shared::Persistency().SecondsToBonusCollection(), 0);
}

// What reaches the game each frame: pointer events and keys (read after every component's Update).
struct InputWatch : eng::SceneService {
  explicit InputWatch(eng::Scene& s) : scene(s) {}
  void Update() override {
    const eng::Input& in = scene.GetInput();
    pointer += static_cast<int>(in.PointerEvents().size());
    for (const eng::KeyEvent& k : in.KeyEvents()) {
      if (k.key == eng::Key::Character) typed += k.character;
      else ++keys;
    }
  }
  eng::Scene& scene;
  int pointer = 0, keys = 0;
  std::u32string typed;
};

TEST(AutoPlayer, ClearsThreeLevelsThroughTheKeyboardOnlyOnAFreshSave) {
  testsupport::TempSave save;
  eng::SceneConfig config;
  config.screen = {540, 960, {0, 0, 540, 960}};
  eng::Scene scene(config);
  scene.GetPaths().SetPersistentDataPath(save.Dir());
  BuildMainScene(scene);
  InputWatch& watch = scene.Service<InputWatch>();
  AutoPlayer& player = scene.Service<AutoPlayer>();
  eng::LogCapture log;
  player.Play(3, nullptr, true);
  RunUntilDone(scene, player, 150);

  ASSERT_TRUE(player.Done()) << "still playing after 150 s";
  EXPECT_EQ(player.Status(), 0) << player.Message();
  EXPECT_EQ(player.LevelsCleared(), 3);
  EXPECT_EQ(watch.pointer, 0) << "not one pointer event";
  // Words typed in Greek (lowercase) and with the Latin keys, each handed over with Enter; Play and
  // Next pressed with Enter too.
  EXPECT_TRUE(std::any_of(watch.typed.begin(), watch.typed.end(), [](char32_t c) { return c >= U'α' && c <= U'ω'; }));
  EXPECT_TRUE(std::any_of(watch.typed.begin(), watch.typed.end(), [](char32_t c) { return c >= U'a' && c <= U'z'; }));
  EXPECT_GE(watch.keys, static_cast<int>(player.Played().size()) + 1 + 2);
  EXPECT_FALSE(log.Contains("Autoplay: no start button on the home screen; switching to the game state"));
  EXPECT_EQ(log.Count("Destroying level"), 2);
  // Every grid word of the first level was found by typing.
  LevelInfo* first = Manager::GetInstance()->GetLevelLoader()->GetLevel(0);
  ASSERT_NE(first, nullptr);
  for (const WordLocation& w : first->WordsLocation()) EXPECT_TRUE(Has(player.Played(), w.Word())) << w.Word();
  testsupport::TempSave::Restart();
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 3);
}

// The three ways to see the game more easily as the tours press them: each change of a saved switch, and
// every frame where the game shows something other than what the save holds (a frame after the
// change, once the step has laid the screen out again). Larger letters is read off the settings'
// how-to-play row, while that popup is up.
struct AccessibilityWatch : eng::SceneService {
  explicit AccessibilityWatch(eng::Scene& s) : scene(s) {}
  void FrameStart() override {
    const Persistency* saved = scene.FindService<Persistency>();
    if (!saved) return;
    const bool now[3] = {saved->LargerLetters(), saved->HighContrast(), saved->ReduceMotion()};
    for (int i = 0; i < 3; ++i) {
      if (frames > 0 && now[i] != last[i]) changes[i].push_back(now[i]);
      stable[i] = frames > 0 && now[i] == last[i] ? stable[i] + 1 : 0;
      last[i] = now[i];
    }
    ++frames;
    if (stable[1] >= 2 && scene.GetCamera().TextPlates() != now[1]) ++wrong[1];
    if (stable[2] >= 2 && scene.Service<eng::TweenRunner>().ReducedMotion() != now[2]) ++wrong[2];
    const eng::Text* row = HowToPlayLabel();
    const LargerText* larger = row ? row->GetObject().GetComponent<LargerText>() : nullptr;
    if (stable[0] >= 2 && larger && larger->BaseSize() > 0) {
      const float k = row->FontSize() / larger->BaseSize();
      const float want = now[0] ? accessibility::kLargerLettersScale : 1.0f;
      if (std::abs(k - want) > 1e-3f) ++wrong[0];
      if (now[0]) ++measuredOn;
    }
  }
  const eng::Text* HowToPlayLabel() const {
    const PopUpManager* popups = scene.FindService<PopUpManager>();
    if (!popups) return nullptr;
    for (eng::Object* p : popups->Popups()) {
      if (p->Name() != "SettingsPopup" || p->IsDestroying()) continue;
      eng::Transform* t = p->GetTransform().Find(settingspaths::HOW_TO_PLAY_PATH);
      eng::Transform* label = t ? t->Find(settingspaths::LABEL) : nullptr;
      if (label) return label->GetObject().GetComponent<eng::Text>();
    }
    return nullptr;
  }
  // Each switch went on, showed it, went off again and showed that too.
  void ExpectOnThenOffAndShown() const {
    const char* names[3] = {"larger letters", "high contrast", "reduce motion"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(changes[i], (std::vector<bool>{true, false})) << names[i];
      EXPECT_EQ(wrong[i], 0) << names[i] << ": frames showing other than the save";
    }
    EXPECT_GT(measuredOn, 0) << "the settings' row read while larger letters was on";
  }
  eng::Scene& scene;
  bool last[3] = {};
  int stable[3] = {}, wrong[3] = {};
  int frames = 0, measuredOn = 0;
  std::vector<bool> changes[3];
};

// The buttons Enter pressed through the focus ring, each as the ring was on it just before the key.
struct PressWatch : eng::SceneService {
  explicit PressWatch(eng::Scene& s) : scene(s) {}
  void FrameStart() override {  // after the player has fed the frame's keys, before they act
    KeyboardFocus* focus = scene.FindComponent<KeyboardFocus>();
    for (const eng::KeyEvent& k : scene.GetInput().KeyEvents()) {
      if (k.key == eng::Key::Tab) ++tabs;
      if (k.key == eng::Key::Enter && focus && focus->Shown())
        if (eng::Object* o = focus->Focused()) pressed.push_back(o->Name());
    }
    pointer += static_cast<int>(scene.GetInput().PointerEvents().size()) +
               static_cast<int>(scene.GetInput().PendingPointerEvents());
  }
  eng::Scene& scene;
  std::vector<std::string> pressed;
  int tabs = 0, pointer = 0;
};

// Levels 19 to 25 on a fresh save, through the keys alone: the consent banner's deny, the daily
// bonus, the book, ask a friend, the mega with its letter picker, the settings' tour and the store's
// free coins are each reached with Tab and pressed with Enter.
TEST(AutoPlayer, ReachesEveryButtonThroughTabAndEnter) {
  testsupport::TempSave save;
  Shared::Persistency().SetCurrentLevel(18);
  eng::SceneConfig config;
  config.screen = {540, 960, {0, 0, 540, 960}};
  eng::Scene scene(config);
  scene.GetPaths().SetPersistentDataPath(save.Dir());
  BuildMainScene(scene);
  PressWatch& watch = scene.Service<PressWatch>();
  AccessibilityWatch& shown = scene.Service<AccessibilityWatch>();
  AutoPlayer& player = scene.Service<AutoPlayer>();
  eng::LogCapture log;
  player.Play(7, nullptr, true);
  RunUntilDone(scene, player, 600);

  ASSERT_TRUE(player.Done()) << "still playing after 600 s";
  EXPECT_EQ(player.Status(), 0) << player.Message();
  EXPECT_EQ(watch.pointer, 0) << "not one pointer event";
  EXPECT_GT(watch.tabs, 0);
  for (const char* name : {"DenyButton",  "AgreeButton",   "bonusButton",   "OkButton",       "BookIcon",
                           "askfriend",   "mega",          "LevelsHolder",  "settingsButton", "Language",
                           "en_US",       "el_GR",         "SoundOnButton", "MusicOnButton",  "NotificationsOnButton",
                           "RelativeAds", "LargerLetters", "HighContrast",  "ReduceMotion",   "Policy",
                           "GDPR",        "HowToPlay",     "HomeButton",    "CloseButton",    "CoinsHolder",
                           "FreeCoins"})
    EXPECT_TRUE(Has(watch.pressed, name)) << name;
  EXPECT_EQ(player.GetTally().askFriends, 1);
  EXPECT_EQ(player.GetTally().megas, 1);
  EXPECT_EQ(player.GetTally().adverts, 1) << "watched to its end from the store";
  EXPECT_TRUE(Shared::Persistency().MegaPowerupUsed());
  shown.ExpectOnThenOffAndShown();
  // Every switch ends as it was, the language too.
  EXPECT_TRUE(Shared::Persistency().SoundsEnabled());
  EXPECT_TRUE(Shared::Persistency().MusicEnabled());
  EXPECT_EQ(Manager::GetInstance()->Locale()->Locale(), "el_GR");
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 25);
}

TEST(AutoPlayer, PlaysAWrongAndAnExtraWordBesideTheGridWords) {
  leveltest::LevelWorld world;
  world.Store().SetCurrentLevel(2);
  world.GetManager().DisplayState(Manager::STATE_HOME);  // the test loader is no loading step
  AutoPlayer& player = world.Player();
  player.Play(1, nullptr);
  RunUntilDone(world.Scene(), player, world.Scene().GetTime().unscaledTime + 60);

  ASSERT_TRUE(player.Done());
  EXPECT_EQ(player.Status(), 0) << player.Message();
  const std::vector<std::string>& played = player.Played();
  ASSERT_GE(played.size(), 5u);
  EXPECT_EQ(utf8::Length(played[0]), 2u);
  EXPECT_EQ(played[1], "ΒΑΔ");
  EXPECT_EQ(std::vector<std::string>(played.begin() + 2, played.begin() + 5),
            (std::vector<std::string>{"ΑΒΓΔΕ", "ΑΕΔ", "ΕΓΒΑ"}));
  EXPECT_EQ(world.Store().GetExtraWords(), (std::vector<std::string>{"ΒΑΔ"})) << "kept across the level change";
  EXPECT_EQ(world.Store().CurrentLevel(), 3);
}

TEST(AutoPlayer, SpellsOnlyWhatTheWheelHolds) {
  leveltest::LevelWorld world;
  world.Show(2);
  world.Scene().RunFrames(2);
  SelectionBoard& board = *world.Shown()->Board();
  EXPECT_EQ(AutoPlayer::TilesFor(board, "ΑΒΓΔΕ").size(), 5u);
  EXPECT_TRUE(AutoPlayer::TilesFor(board, "ΑΑ").empty()) << "one tile per letter";
  EXPECT_TRUE(AutoPlayer::TilesFor(board, "ΑΖ").empty());
  EXPECT_FALSE(world.Player().Spell("ΖΗ"));
  EXPECT_TRUE(world.Player().Idle());
}

}  // namespace

namespace {

// Records the addresses the game hands to the browser instead of opening them.
struct BrowserDouble {
  BrowserDouble() {
    platform::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~BrowserDouble() { platform::SetUrlOpener(nullptr); }
  std::vector<std::string> opened;
};

// Once a run, through the pointer: the settings from the level holder, the other language chosen and
// the level played in it; before its last word the first language again and the settings' home
// button; at home the gear, each switch off and on again, the policy and consent rows; then back to
// the level for its last word. Every setting ends as it was.
TEST(AutoPlayer, TakesTheSettingsTourThroughThePointer) {
  leveltest::LevelWorld world;
  BrowserDouble browser;
  world.Store().SetCurrentLevel(2);
  world.GetManager().DisplayState(Manager::STATE_HOME);
  AutoPlayer& player = world.Player();
  AccessibilityWatch& shown = world.Scene().Service<AccessibilityWatch>();
  eng::LogCapture log;
  player.Play(1, nullptr);
  std::vector<std::string> seen, localeOfWord;
  PopUpManager& popups = world.Scene().Service<PopUpManager>();
  bool settingsAtHome = false;
  const double limit = world.Scene().GetTime().unscaledTime + 120;
  while (!player.Done() && world.Scene().GetTime().unscaledTime < limit) {
    world.Scene().Frame();
    for (eng::Object* p : popups.Popups()) {
      if (std::find(seen.begin(), seen.end(), p->Name()) == seen.end()) seen.push_back(p->Name());
      if (p->Name() == "SettingsPopup" && world.GetManager().currentState == Manager::STATE_HOME) settingsAtHome = true;
    }
    while (localeOfWord.size() < player.Played().size()) localeOfWord.push_back(world.GetManager().Locale()->Locale());
  }
  ASSERT_TRUE(player.Done());
  EXPECT_EQ(player.Status(), 0) << player.Message();
  EXPECT_EQ(world.Store().CurrentLevel(), 3);
  EXPECT_TRUE(Has(seen, "LanguageSelectionPopup"));
  EXPECT_TRUE(settingsAtHome);
  // The book, pressed once its first word is in, though it holds no bonus yet.
  EXPECT_TRUE(Has(seen, "ExtraWordsPopup"));
  EXPECT_TRUE(Has(seen, "TutorialPopup"));
  EXPECT_EQ(log.Count("Autoplay: opening the book (1 extra words)"), 1);

  // Every word once, all but the last in English, the last one after the way home, in Greek.
  EXPECT_EQ(player.Played(), (std::vector<std::string>{player.Played().front(), "ΒΑΔ", "ΑΒΓΔΕ", "ΑΕΔ", "ΕΓΒΑ"}));
  EXPECT_EQ(localeOfWord, (std::vector<std::string>{"en_US", "en_US", "en_US", "en_US", "el_GR"}));
  const auto& lines = log.Lines();
  auto at = [&](std::string_view line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("Autoplay: going home through the settings"), at("Autoplay: back on level 3"));
  EXPECT_EQ(player.Summary().find("words typed: 5 (grid 3, extra 1, wrong 1)") != std::string::npos, true)
      << player.Summary();

  // Each switch twice, the policy's address handed to the browser, the banner shown again and answered.
  for (const char* line : {" Sound Btn Clicked!", " Music Btn Clicked!", " Notifications Btn Clicked!",
                           "relative ads clicked!", "Autoplay: opening the settings"})
    EXPECT_EQ(log.Count(line), 2) << line;
  // The how-to-play row too, its page read and closed.
  for (const char* line : {"Autoplay: opening the settings at home", "On policy clicked!", "On GDPR clicked!",
                           "User response received: personalised", "Autoplay: how to play from the settings"})
    EXPECT_EQ(log.Count(line), 1) << line;
  EXPECT_EQ(browser.opened, std::vector<std::string>{Settings::PrivacyPolicyUrl(world.Scene())});
  shown.ExpectOnThenOffAndShown();

  EXPECT_EQ(world.GetManager().Locale()->Locale(), "el_GR");
  EXPECT_EQ(world.Store().Locale(), std::optional<std::string>("el_GR"));
  EXPECT_TRUE(world.Store().SoundsEnabled());
  EXPECT_TRUE(world.Store().MusicEnabled());
  EXPECT_TRUE(world.Store().NotificationsEnabled());
  EXPECT_TRUE(world.Store().AdsRelativeEnabled());
}

}  // namespace
