// The keys beside typing, through the engine's input queue: Escape on popups and on the level screen,
// Enter and Space on the default buttons, Space and Ctrl+H on the power-ups, F11, and the pause while
// the window is away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/LevelClearedPaths.h"
#include "board/PowerUp.h"
#include "board/StorePaths.h"
#include "engine/Audio.h"
#include "engine/UI.h"
#include "engine/Window.h"
#include "platform/HouseAdsNetwork.h"
#include "services/AdsManager.h"
#include "services/Notification.h"
#include "services/PauseWhenAway.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

// The event is queued first and one frame then runs to take it, so callers can check its effect on
// the next line. Text pushed beforehand is still waiting and goes into the same frame. Only the
// Ctrl+H test sets ctrl and character.
void Press(eng::Scene& scene, eng::Key key, bool ctrl = false, char32_t character = 0) {
  eng::KeyEvent e;
  e.key = key;
  e.ctrl = ctrl;
  e.character = character;
  scene.GetInput().PushKey(e);
  scene.Frame();
}

// The store over the level, its free-coins button pressed once the first advert has loaded: the card.
eng::Object* WatchFromTheStore(LevelWorld& world, eng::Object*& store) {
  eng::Scene& scene = world.Scene();
  // The consent is on record: the first advert loads a moment after the start.
  AdsManager* ads = scene.FindService<AdsManager>();
  // Testing ads inside the condition lets a missing service show up as a failed wait, not a null
  // dereference.
  EXPECT_TRUE(world.RunUntil([&] { return ads && ads->HasRewardedAd(); }, "the first advert loaded", 5));
  // The popup is handed back through the store parameter, because callers go on to check that it
  // stays open under the card.
  store = world.GetManager().PopUpManager()->CreatePopup(PopUpManager::STORE, true);
  EXPECT_TRUE(world.RunUntil([&] { return store && testsupport::AtRest(scene, *store); }, "the store slid in", 2));
  eng::Transform* free = store ? store->GetTransform().Find(storepaths::FREE_COINS_PATH) : nullptr;
  EXPECT_NE(free, nullptr);
  if (!free) return nullptr;
  // The click is invoked on the button itself, past the input queue, so no pointer press or key
  // event comes before the ones under test.
  free->GetObject().GetComponent<eng::UIButton>()->OnClick().Invoke();
  scene.RunFrames(2);
  return scene.Find(platform::HouseAdsNetwork::CARD_TEMPLATE);
}

// A popup that is still listed but on its way out counts as not open. The argument is only
// compared with the list, never dereferenced, so a popup already destroyed may be asked about and
// gives false.
bool IsOpen(PopUpManager& popups, eng::Object* popup) {
  for (eng::Object* p : popups.Popups())
    if (p == popup) return !popups.IsClosing(p);
  return false;
}

// Fourteen levels, so that every power-up is unlocked on the last (index 13).
std::vector<std::string> Levels() {
  // Thirteen copies fill indices 0 to 12, which puts the one pushed next at index 13.
  std::vector<std::string> levels(13, leveltest::Three());
  levels.push_back(leveltest::Five());
  return levels;
}

TEST(Keys, EscapeClosesTheTopClosablePopupAsItsCloseButtonWouldAndNeverOneWithout) {
  LevelWorld world;
  world.Show(0);
  eng::Scene& scene = world.Scene();
  PopUpManager& popups = *world.GetManager().PopUpManager();
  // This one is created before the message, so the message lies on top and has to take the first
  // Escape.
  eng::Object* cleared = popups.CreatePopup(PopUpManager::LEVEL_CLEARED, true);
  ASSERT_NE(cleared, nullptr);
  Notification* note = popups.CreateNotification("?", true);
  ASSERT_NE(note, nullptr);
  std::vector<Notification::NotificationResponse> answers;
  auto conn = note->OnResponse.Add([&](Notification::NotificationResponse r) { answers.push_back(r); });
  ASSERT_TRUE(world.RunUntil([&] { return testsupport::AtRest(scene, note->GetObject()); }, "the message slid in", 2));

  Press(scene, eng::Key::Escape);
  // The whole list is compared, so a second answer would fail as surely as a wrong one.
  EXPECT_EQ(answers, (std::vector<Notification::NotificationResponse>{Notification::NotificationResponse::Close}));
  // One frame after the key the message already counts as closing, although its object is waited
  // for below.
  EXPECT_FALSE(IsOpen(popups, &note->GetObject()));
  // The reference turns false when the object is destroyed, which makes it the thing to wait on;
  // note must not be used after that.
  eng::Ref<eng::Object> closing(&note->GetObject());
  EXPECT_TRUE(world.RunUntil([&] { return !closing; }, "the message went", 2));
  // The level-cleared screen has no close button: Escape leaves it, and the level under it, alone.
  Press(scene, eng::Key::Escape);
  // Half a second of frames gives a close or a change of state time to show before the checks.
  world.Run(0.5);
  EXPECT_TRUE(IsOpen(popups, cleared));
  EXPECT_EQ(*world.GetManager().CurrentState(), Manager::STATE_GAME);
  EXPECT_NE(world.Shown(), nullptr);
}

// The advert card lies over the store that opened it: Escape closes the card, as its close button
// would, and only the next Escape the store.
TEST(Keys, EscapeOverAnAdvertClosesTheCardFirstThenTheStore) {
  LevelWorld world;
  world.Show(0);
  eng::Scene& scene = world.Scene();
  PopUpManager& popups = *world.GetManager().PopUpManager();
  eng::Object* store = nullptr;
  // Held as a reference because Escape destroys the card, and the test below reads that as false.
  eng::Ref<eng::Object> card(WatchFromTheStore(world, store));
  ASSERT_TRUE(card);
  // Read once the card is up, so any later difference comes from closing it.
  const int coins = world.Store().Coins();

  Press(scene, eng::Key::Escape);
  scene.RunFrames(2);
  EXPECT_FALSE(card) << "the card on top is closed";
  EXPECT_TRUE(IsOpen(popups, store)) << "the store under it stays";
  world.Run(1);
  EXPECT_EQ(world.Store().Coins(), coins) << "closed early: no reward";

  Press(scene, eng::Key::Escape);
  EXPECT_TRUE(world.RunUntil([&] { return !IsOpen(popups, store); }, "the store closed", 2));
  EXPECT_EQ(*world.GetManager().CurrentState(), Manager::STATE_GAME) << "and the level is left alone";
}

TEST(Keys, EnterAndSpacePressTheDefaultButtonOfTheMessageAndOfTheHomeScreen) {
  LevelWorld world;
  eng::Scene& scene = world.Scene();
  PopUpManager& popups = *world.GetManager().PopUpManager();
  // Each key gets a message of its own, and the wait at the end of the loop empties the popups so
  // that the second key cannot reach the first message.
  for (eng::Key key : {eng::Key::Enter, eng::Key::Space}) {
    Notification* note = popups.CreateNotification("?", false);
    ASSERT_NE(note, nullptr);
    std::vector<Notification::NotificationResponse> answers;
    auto conn = note->OnResponse.Add([&](Notification::NotificationResponse r) { answers.push_back(r); });
    ASSERT_TRUE(
        world.RunUntil([&] { return testsupport::AtRest(scene, note->GetObject()); }, "the message slid in", 2));
    Press(scene, key);
    EXPECT_EQ(answers, (std::vector<Notification::NotificationResponse>{Notification::NotificationResponse::Ok}));
    EXPECT_TRUE(world.RunUntil([&] { return popups.Popups().empty(); }, "the message went", 2));
  }

  // Play on the home screen, once it is there (not while it still slides in).
  world.GetManager().DisplayState(Manager::STATE_HOME);
  Press(scene, eng::Key::Enter);
  EXPECT_EQ(*world.GetManager().CurrentState(), Manager::STATE_HOME) << "the start button is not in view yet";
  ASSERT_TRUE(world.RunUntilHomeAtRest());
  Press(scene, eng::Key::Enter);
  EXPECT_EQ(*world.GetManager().CurrentState(), Manager::STATE_GAME);
  EXPECT_NE(world.Shown(), nullptr);
}

TEST(Keys, EnterOnTheLevelClearedScreenGoesOnToTheNextLevel) {
  LevelWorld world;
  // Kept for its address alone: after the change of level it is compared with the level shown, not
  // read.
  Level& first = world.Show(0);
  eng::Scene& scene = world.Scene();
  // The letters and the Enter are both queued before a frame runs, so a single frame takes the
  // word and tries it.
  scene.GetInput().PushText("ΑΒΓ");
  Press(scene, eng::Key::Enter);
  // The level counts as cleared, its screen comes in with its button.
  ASSERT_TRUE(world.RunUntil(
      [&] {
        eng::Object* cleared = world.GetManager().PopUpManager()->TopPopup();
        eng::Transform* next =
            cleared ? cleared->GetTransform().Find(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH) : nullptr;
        // Every part must hold at once: the current level has gone from 0 to 1, the button is
        // active, the popup rests and the button's own tween is over. A tween that has not begun
        // also reads as none running, so the button's x must be within 0.001 of 0 too.
        return world.Store().CurrentLevel() == 1 && next && next->GetObject().ActiveInHierarchy() &&
               testsupport::AtRest(scene, *cleared) &&
               !scene.Service<eng::TweenRunner>().IsTweening(next->GetObject()) &&
               std::abs(next->LocalPosition().x) < 1e-3f;
      },
      "the level-cleared screen in place with its button", 5));
  Press(scene, eng::Key::Enter);
  scene.RunFrames(3);
  ASSERT_NE(world.Shown(), nullptr);
  EXPECT_NE(world.Shown(), &first);
  EXPECT_EQ(world.Shown()->LevelIndex(), 1);
}

TEST(Keys, EscapeOnTheLevelDropsATypedWordFirstThenGoesHome) {
  LevelWorld world;
  Level& level = world.Show(0);
  eng::Scene& scene = world.Scene();
  scene.GetInput().PushText("ΑΒ");
  Press(scene, eng::Key::Escape);
  // The first Escape is spent on the two letters; with the word now empty, the second one leaves
  // the level.
  EXPECT_EQ(level.Board()->GetSelectedWord(), "");
  EXPECT_EQ(*world.GetManager().CurrentState(), Manager::STATE_GAME);
  Press(scene, eng::Key::Escape);
  EXPECT_EQ(*world.GetManager().CurrentState(), Manager::STATE_HOME);
  // The state changes within the key's frame; the level object is looked for only two frames
  // later.
  scene.RunFrames(2);
  EXPECT_EQ(world.GetManager().LevelObject(), nullptr);
}

TEST(Keys, SpaceShufflesAndCtrlHAsksForAHintThroughTheirButtonsOnlyOnceUnlocked) {
  LevelWorld world(Levels());
  eng::Scene& scene = world.Scene();
  {
    // The inner block ends this connection and board reference before the next Show replaces the
    // level they belong to.
    SelectionBoard& board = *world.Show(0).Board();
    std::vector<std::string> asked;
    auto conn = board.OnPowerUpSelected.Add([&](const std::string& p) { asked.push_back(p); });
    Press(scene, eng::Key::Space);
    Press(scene, eng::Key::Letter, true, U'h');
    EXPECT_FALSE(board.ShuffleTween().IsActive());
    EXPECT_TRUE(asked.empty());
  }
  SelectionBoard& board = *world.Show(13).Board();
  std::vector<std::string> asked;
  auto conn = board.OnPowerUpSelected.Add([&](const std::string& p) { asked.push_back(p); });
  Press(scene, eng::Key::Space);
  EXPECT_TRUE(board.ShuffleTween().IsActive());
  Press(scene, eng::Key::Letter, false, U'h');  // the key alone is the letter Η, typed as text
  EXPECT_TRUE(asked.empty());
  Press(scene, eng::Key::Letter, true, U'h');
  // Exactly one entry: neither the Space above nor the plain letter added to the list, only the
  // key with Ctrl.
  EXPECT_EQ(asked, (std::vector<std::string>{"hint"}));
}

TEST(Keys, F11AsksForFullscreenAndBack) {
  LevelWorld world;
  eng::Window& window = world.Scene().Service<eng::Window>();
  Press(world.Scene(), eng::Key::F11);
  // What is checked is the wish recorded on the window: the first press sets it, the second takes
  // it back.
  EXPECT_TRUE(window.WantsFullscreen());
  Press(world.Scene(), eng::Key::F11);
  EXPECT_FALSE(window.WantsFullscreen());
}

TEST(WindowAway, FocusLossOrMinimisingPausesTimeAndSoundUntilTheWindowIsBack) {
  LevelWorld world;
  world.Show(0);
  eng::Scene& scene = world.Scene();
  eng::Window& window = scene.Service<eng::Window>();
  eng::Audio& audio = scene.Service<eng::Audio>();
  // A scale other than 1 tells a restored value from a plain reset to normal speed.
  scene.SetTimeScale(0.5f);
  // The rows run in order on one world, and paused is true whenever focus is missing or the window
  // is minimised or hidden. Rows three and four are both away, for different reasons, with no
  // return between them; row five still expects 0.5, so the zero of the pause must not be
  // remembered as the game's own scale.
  struct Step {
    bool focused, minimised, hidden, paused;
  } steps[] = {
      {false, false, false, true}, {true, false, false, false}, {true, true, false, true},
      {false, true, false, true},  {true, false, false, false}, {true, false, true, true},
      {true, false, false, false},
  };
  for (const Step& s : steps) {
    window.SetFocused(s.focused);
    window.SetMinimised(s.minimised);
    window.SetHidden(s.hidden);
    // The new flags need a frame to take effect before the time is sampled; otherwise that frame's
    // step could count as time passing in the pause.
    scene.Frame();
    const double before = scene.GetTime().time;
    scene.RunFrames(2);
    EXPECT_EQ(audio.Paused(), s.paused);
    EXPECT_FLOAT_EQ(scene.GetTime().timeScale, s.paused ? 0.0f : 0.5f) << "the game's own scale comes back";
    if (s.paused) {
      EXPECT_EQ(scene.GetTime().time, before) << "game time holds still";
    }
  }
}

// The advert's countdown is game time: away, it holds still and pays nothing; back, it runs on to
// its end and pays once.
TEST(WindowAway, TheAdvertsCountdownHoldsWhileAwayAndPaysOnlyWhenWatchedToTheEnd) {
  // Each case leaves the window for one reason alone, so either has to be enough to hold the
  // countdown.
  struct Case {
    const char* name;
    bool focused, minimised;
  } cases[] = {{"minimised", true, true}, {"focus lost", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld world;
    world.Show(0);
    eng::Scene& scene = world.Scene();
    eng::Window& window = scene.Service<eng::Window>();
    eng::Object* store = nullptr;
    eng::Object* card = WatchFromTheStore(world, store);
    ASSERT_NE(card, nullptr);
    auto* script = card->GetComponent<platform::HouseAdCard>();
    const int coins = world.Store().Coins();
    world.Run(1);
    const double left = script->Remaining();
    // More than a second must be left, or the countdown could end by itself around the moment the
    // window goes away.
    ASSERT_GT(left, 1.0);

    window.SetFocused(c.focused);
    window.SetMinimised(c.minimised);
    scene.Frame();  // the pause takes hold
    const double held = script->Remaining();
    // The frame that brings the pause in may still count down a little, hence the tolerance of a
    // thirtieth of a second. From held onwards the value must not change at all.
    EXPECT_NEAR(held, left, 1.0 / 30);
    world.Run(30);
    EXPECT_DOUBLE_EQ(script->Remaining(), held) << "away: the countdown holds";
    EXPECT_FALSE(script->Earned());
    EXPECT_EQ(world.Store().Coins(), coins) << "nothing paid unwatched";

    window.SetFocused(true);
    window.SetMinimised(false);
    // The time left plus a second of slack: with 4 seconds held, 5 are run.
    world.Run(held + 1);
    EXPECT_TRUE(script->Earned());
    // An exact sum, so a reward paid twice, 50 in place of 25, would fail as well.
    EXPECT_EQ(world.Store().Coins(), coins + 25);
  }
}

}  // namespace
