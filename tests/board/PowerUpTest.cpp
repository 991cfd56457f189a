// The power-up bar on the level screen: which buttons each level shows, their badges, shuffle, the
// tooltip of a newly unlocked power-up, the tutorial hand and where the buttons sit on the screen, all
// through the real templates and, where a player would act, the real pointer path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "board/PowerUp.h"
#include "board/PowerUpPaths.h"
#include "board/ToolTip.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "flow/Shared.h"
#include "grid/LetterContainer.h"
#include "services/Notification.h"
#include "services/StringIds.h"
#include "state/Configuration.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelJson;
using leveltest::LevelWorld;
using leveltest::ScreenDef;
using Type = PowerUp::PowerType;

// A grid of 10 rows and 9 columns, the largest the shipped levels have, with cells in all four
// bottom corners' reach and a seven-letter wheel: the tightest fit for the buttons.
std::string Tall() {
  std::string grid = "[";
  const std::string letters[] = {"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η"};
  for (int r = 0; r < 10; ++r) {
    grid += r ? ",[" : "[";
    for (int c = 0; c < 9; ++c) {
      std::string cell = "null";
      if (c == 0 && r <= 6) cell = "\"" + letters[(r + 1) % 7] + "\"";            // ΒΓΔΕΖΗΑ down column 0
      if (c == 8 && r >= 3) cell = "\"" + letters[6 - (r - 3)] + "\"";            // ΗΖΕΔΓΒΑ down column 8
      if (r == 9 && c <= 6) cell = "\"" + letters[c] + "\"";                      // ΑΒΓΔΕΖΗ along row 9
      grid += (c ? "," : "") + cell;
    }
    grid += "]";
  }
  grid += "]";
  return LevelJson(grid,
                   R"([{"dir":"x","word":"ΑΒΓΔΕΖΗ","start":{"x":0,"y":9}},{"dir":"y","word":"ΒΓΔΕΖΗΑ","start":{"x":0,"y":0}},)"
                   R"({"dir":"y","word":"ΗΖΕΔΓΒΑ","start":{"x":8,"y":3}}])",
                   R"(["ΑΒΓΔΕΖΗ","ΒΓΔΕΖΗΑ","ΗΖΕΔΓΒΑ"])");
}

// Fourteen levels, so the unlock levels 9 to 12 and the first with everything (13) exist.
std::vector<std::string> Levels(const std::string& last = leveltest::Wide()) {
  std::vector<std::string> levels(13, leveltest::Five());
  levels.push_back(last);
  return levels;
}

bool Shown(PowerUp* p) { return p && p->GetObject().ActiveInHierarchy(); }

eng::TextRenderer* TextOf(PowerUp& p, const char* path) {
  eng::Transform* t = p.GetTransform().Find(path);
  return t ? t->GetObject().GetComponent<eng::TextRenderer>() : nullptr;
}

eng::Bounds BoundsOf(eng::Object& o) { return o.GetComponent<eng::SpriteRenderer>()->GetBounds(); }

// A picture to look at, when the run names a folder for them.
void SaveShot(LevelWorld& world, const std::string& name) {
  const char* dir = std::getenv("QV_TEST_TMP");
  if (!dir) return;
  const eng::Screen& s = world.Scene().GetCamera().GetScreen();
  auto graphics = eng::Graphics::CreateSoftware(s.width, s.height);
  ASSERT_TRUE(graphics);
  graphics->Attach(world.Scene());
  world.Scene().Frame();
  graphics->Draw(world.Scene());
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(eng::Screenshot::Save(world.Scene(), std::filesystem::path(dir) / name));
  graphics->Detach(world.Scene());
}

struct UnlockCase {
  int level;
  std::vector<Type> shown;
  const char* tipOn;  // the tooltip's button, or null
  bool tipAbove;      // bubble above the button (bottom buttons) or below it, its arrow flipped
  bool tipRight;      // bubble leaning right, towards the middle
};

class UnlockTable : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockTable, ButtonsFromTheirLevelOnAndATooltipOnTheUnlockingLevel) {
  const UnlockCase& c = GetParam();
  LevelWorld world(Levels());
  eng::LogCapture log;
  Level& level = world.Show(c.level);
  SelectionBoard& board = *level.Board();
  EXPECT_TRUE(log.Contains("CreatePowerUps"));

  // All four exist, named and keyed by their unlock level in creation order; only the unlocked show.
  ASSERT_EQ(board.PowerDict().size(), 4u);
  const std::vector<std::pair<int, std::string>> dict = {{9, "shuffle"}, {10, "askfriend"}, {11, "hint"}, {12, "mega"}};
  for (const auto& [u, name] : dict) {
    ASSERT_TRUE(board.PowerDict().count(u)) << u;
    EXPECT_EQ(board.PowerDict().at(u)->Name(), name);
  }
  for (Type t : {Type::Shuffle, Type::AskFriend, Type::Hint, Type::Mega}) {
    PowerUp* p = board.PowerUpButton(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PowerupType(), t);
    const bool expected = std::find(c.shown.begin(), c.shown.end(), t) != c.shown.end();
    EXPECT_EQ(Shown(p), expected) << PowerUp::Name(t);
  }

  ToolTip* tip = board.CurrentToolTip();
  if (!c.tipOn) {
    EXPECT_EQ(tip, nullptr);
    EXPECT_FALSE(log.ContainsSubstring("NewPowerup got :"));
    return;
  }
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(log.Contains(std::string("NewPowerup got :") + c.tipOn));
  ASSERT_NE(tip->Target(), nullptr);
  EXPECT_EQ(tip->Target()->Name(), c.tipOn);
  EXPECT_EQ(tip->toolTipText->Text(), world.Text(std::string(c.tipOn) + "_Desc"));
  world.Scene().Frame();
  const eng::Vec3 at = tip->Target()->GetTransform().Position();
  EXPECT_LT((tip->GetTransform().Position() - at).Length(), 1e-4f) << "the tooltip follows its button";
  const eng::Vec3 bubble = tip->bubble->GetTransform().Position();
  EXPECT_EQ(bubble.y > at.y, c.tipAbove);
  EXPECT_EQ(bubble.x > at.x, c.tipRight);
  EXPECT_EQ(tip->arrow->GetTransform().LocalScale().y, c.tipAbove ? 1 : -1);
  // The shadow spans the view, at the root, in front of the level.
  ASSERT_NE(tip->Shadow(), nullptr);
  EXPECT_EQ(tip->Shadow()->Parent(), nullptr);
  const eng::Rect view = world.Scene().GetCamera().ViewRect();
  const eng::Bounds shadow = BoundsOf(*tip->Shadow());
  EXPECT_NEAR(shadow.size().x, view.width, 1e-3);
  EXPECT_NEAR(shadow.size().y, view.height, 1e-3);
  SaveShot(world, "tooltip_" + std::string(c.tipOn) + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, UnlockTable,
    ::testing::Values(UnlockCase{8, {}, nullptr, false, false},
                      UnlockCase{9, {Type::Shuffle}, "shuffle", true, true},
                      UnlockCase{10, {Type::Shuffle, Type::AskFriend}, "askfriend", true, false},
                      UnlockCase{11, {Type::Shuffle, Type::AskFriend, Type::Hint}, "hint", false, false},
                      UnlockCase{12, {Type::Shuffle, Type::AskFriend, Type::Hint, Type::Mega}, "mega", false, true},
                      UnlockCase{13, {Type::Shuffle, Type::AskFriend, Type::Hint, Type::Mega}, nullptr, false, false}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Gap between two boxes (0 when they touch or overlap).
float Gap(const eng::Bounds& a, const eng::Bounds& b) {
  const float dx = std::max({0.0f, a.min().x - b.max().x, b.min().x - a.max().x});
  const float dy = std::max({0.0f, a.min().y - b.max().y, b.min().y - a.max().y});
  return std::hypot(dx, dy);
}

// On every screen shape the bubble stays on its arrow, the arrow on its button, and all of it in view:
// a landscape wheel is larger than a portrait one, and the tip with it.
TEST(ToolTipPlace, TheBubbleMeetsItsArrowOnEveryShape) {
  for (leveltest::ScreenDef screen : {leveltest::ScreenDef{1080, 1920}, leveltest::ScreenDef{1280, 720},
                                      leveltest::ScreenDef{844, 390}, leveltest::ScreenDef{1024, 768}})
    for (int level : {9, 10, 11, 12}) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " level " +
                   std::to_string(level));
      LevelWorld world(Levels(), screen);
      ToolTip* tip = world.Show(level).Board()->CurrentToolTip();
      ASSERT_NE(tip, nullptr);
      world.Scene().Frame();
      const eng::Bounds bubble = BoundsOf(*tip->bubble), arrow = BoundsOf(*tip->arrow);
      const eng::Bounds button = BoundsOf(*tip->Target());
      EXPECT_LT(Gap(bubble, arrow), 0.1f) << "bubble " << bubble.center.x << ", " << bubble.center.y << " arrow "
                                          << arrow.center.x << ", " << arrow.center.y;
      EXPECT_LT(Gap(arrow, button), 0.6f);
      const eng::Rect view = world.Scene().GetCamera().ViewRect();
      EXPECT_TRUE(bubble.min().x >= view.XMin() && bubble.max().x <= view.XMax() && bubble.min().y >= view.YMin() &&
                  bubble.max().y <= view.YMax());
    }
}

// A tooltip introduces its power-up once: not again when the level screen is built anew, after a
// visit home or a restart, and not for a power-up already used in a save written before the list.
TEST(ToolTipOnce, ShownOncePerUnlockAndRememberedInTheSave) {
  for (const auto& [level, name] :
       std::vector<std::pair<int, std::string>>{{9, "shuffle"}, {10, "askfriend"}, {11, "hint"}, {12, "mega"}}) {
    SCOPED_TRACE(name);
    LevelWorld world(Levels());
    ASSERT_NE(world.Show(level).Board()->CurrentToolTip(), nullptr);
    EXPECT_EQ(world.Store().PowerupTooltipsShown(), std::vector<std::string>{name});
    world.GetManager().DisplayState(Manager::STATE_HOME);
    world.Scene().RunFrames(2);
    EXPECT_EQ(world.Show().Board()->CurrentToolTip(), nullptr) << "back from home";
    world.Restart();
    EXPECT_EQ(world.Show().Board()->CurrentToolTip(), nullptr) << "after a restart";
    EXPECT_EQ(world.Store().PowerupTooltipsShown(), std::vector<std::string>{name});
  }

  struct Case {
    int level;
    bool used;  // the power-up's free use taken
    bool tip;
  };
  for (const Case c : {Case{12, true, false}, Case{12, false, true}, Case{11, true, false}, Case{11, false, true}}) {
    SCOPED_TRACE(c.level * 10 + c.used);
    LevelWorld world(Levels());
    if (c.level == 12) world.Store().SetMegaPowerupUsed(c.used);
    else world.Store().SetHintPowerupUsed(c.used);
    ASSERT_TRUE(world.Store().PowerupTooltipsShown().empty()) << "as an older save reads";
    EXPECT_EQ(world.Show(c.level).Board()->CurrentToolTip() != nullptr, c.tip);
  }
}

TEST(PowerUpBadges, HintAndMegaAreFreeUntilTheirFirstUseThenShowTheirPrice) {
  LevelWorld world(Levels());
  Level& level = world.Show(13);
  SelectionBoard& board = *level.Board();
  const std::string freeText = world.Text(StringIds::kFree);
  ASSERT_NE(freeText, std::string(StringIds::kFree)) << "the locale has the word";

  struct Case {
    Type type;
    int cost;
    std::function<void()> use;
  };
  const std::vector<Case> cases = {
      {Type::Hint, Shared::Configuration().HintCost(), [&] { world.Store().SetHintPowerupUsed(true); }},
      {Type::Mega, Shared::Configuration().MegaHintCost(), [&] { world.Store().SetMegaPowerupUsed(true); }},
  };
  for (const Case& c : cases) {
    PowerUp& p = *board.PowerUpButton(c.type);
    eng::TextRenderer* coins = TextOf(p, poweruppaths::PRICE_COINS_PATH);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(TextOf(p, "Label")->Text(), world.Text(PowerUp::Name(c.type)));
    EXPECT_TRUE(p.GetTransform().Find("PriceTag")->GetObject().ActiveSelf());
    EXPECT_EQ(coins->Text(), freeText);
    EXPECT_EQ(coins->GetTransform().LocalScale(), (eng::Vec3{0.6f, 0.6f, 1}));
    EXPECT_FALSE(coins->EnableWordWrapping());

    c.use();  // the saved state raises its event: both badges are refreshed
    EXPECT_EQ(coins->Text(), std::to_string(c.cost));
    EXPECT_EQ(coins->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_TRUE(p.GetTransform().Find("PriceTag")->GetObject().ActiveSelf());
  }
  // Shuffle and ask a friend cost nothing: no badge.
  for (Type t : {Type::Shuffle, Type::AskFriend}) {
    PowerUp& p = *board.PowerUpButton(t);
    EXPECT_EQ(TextOf(p, "Label")->Text(), world.Text(PowerUp::Name(t)));
    EXPECT_FALSE(p.GetTransform().Find("PriceTag")->GetObject().ActiveSelf()) << PowerUp::Name(t);
  }
  // The used flags are read when the next level screen builds its badges.
  world.Restart();
  Level& again = world.Show();
  EXPECT_EQ(TextOf(*again.Board()->PowerUpButton(Type::Hint), poweruppaths::PRICE_COINS_PATH)->Text(),
            std::to_string(Shared::Configuration().HintCost()));
}

TEST(PowerUpBadges, AKindOutsideTheFourIsAnError) {
  LevelWorld world(Levels());
  PowerUp& p = *world.Show(13).Board()->PowerUpButton(Type::Hint);
  p.Init(static_cast<Type>(7));
  try {
    p.Refresh();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Power up not supported");
  }
}

// Taps the button through the pointer.
void Press(LevelWorld& world, PowerUp& p) { world.Tap(p.GetTransform().Position()); }

std::vector<eng::Vec3> Places(const SelectionBoard& board) {
  std::vector<eng::Vec3> out;
  for (const auto& t : board.LetterInstances()) out.push_back(t->GetTransform().Position());
  return out;
}

std::vector<std::string> Letters(const SelectionBoard& board) {
  std::vector<std::string> out;
  for (const auto& t : board.LetterInstances()) out.push_back(t->Value());
  return out;
}

bool SamePlace(eng::Vec3 a, eng::Vec3 b) { return (a - b).Length() < 1e-4f; }

// Which of the places each tile is at, or -1.
std::vector<int> PlaceIndices(const SelectionBoard& board, const std::vector<eng::Vec3>& places) {
  std::vector<int> out;
  for (const eng::Vec3& p : Places(board)) {
    int found = -1;
    for (std::size_t i = 0; i < places.size(); ++i)
      if (SamePlace(p, places[i])) found = static_cast<int>(i);
    out.push_back(found);
  }
  return out;
}

TEST(Shuffle, MovesTheTilesToEachOthersPlacesAndASecondPressWhileTheyMoveIsIgnored) {
  LevelWorld world(Levels());
  Level& level = world.Show(13);  // seven letters: the longest move takes 0.4 s
  SelectionBoard& board = *level.Board();
  PowerUp& shuffle = *board.PowerUpButton(Type::Shuffle);
  const std::vector<eng::Vec3> before = Places(board);
  const std::vector<std::string> letters = Letters(board);
  ASSERT_EQ(before.size(), 7u);
  const auto& played = world.Scene().Service<eng::Audio>().Played();
  const std::size_t sounds = played.size();

  // Some seeds leave every tile in place; press again until one moves them (each press that finds
  // the tiles still is a fresh shuffle).
  std::vector<int> target;
  for (int attempt = 0; attempt < 5; ++attempt) {
    Press(world, shuffle);
    ASSERT_TRUE(board.ShuffleTween().IsActive());
    ASSERT_TRUE(world.RunUntil([&] { return !board.ShuffleTween().IsActive(); }, "the shuffle ended", 1));
    target = PlaceIndices(board, before);
    if (target != std::vector<int>{0, 1, 2, 3, 4, 5, 6}) break;
  }
  ASSERT_NE(target, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "five shuffles left every tile in place";
  // A permutation of the places; the tiles keep their letters and their order.
  std::vector<int> sorted = target;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Letters(board), letters);
  // The letter-display sound, a quarter of a second late, once per press.
  ASSERT_GT(played.size(), sounds);
  auto display = std::find_if(played.begin() + static_cast<long>(sounds), played.end(),
                              [](const eng::PlayRecord& r) { return r.clip == "Audio/LetterDisplay"; });
  ASSERT_NE(display, played.end());
  EXPECT_NEAR(display->delay, 0.25, 1e-6);

  // A second press while the tiles still move is ignored; once they have settled a press shuffles again.
  auto displays = [&] {
    return std::count_if(played.begin(), played.end(), [](const eng::PlayRecord& r) { return r.clip == "Audio/LetterDisplay"; });
  };
  Press(world, shuffle);
  const eng::Tween moving = board.ShuffleTween();
  const long heard = displays();
  world.Run(0.1);  // the first tile has arrived, the last (0.4 s) has not
  ASSERT_TRUE(moving.IsActive());
  Press(world, shuffle);
  EXPECT_TRUE(board.ShuffleTween() == moving) << "no new shuffle while the last one moves";
  EXPECT_EQ(displays(), heard);
  world.Run(0.4);
  EXPECT_FALSE(moving.IsActive());
  Press(world, shuffle);
  EXPECT_FALSE(board.ShuffleTween() == moving);
  EXPECT_EQ(displays(), heard + 1);
}

TEST(Shuffle, EachTileTakesItsOwnTimeAndTheLastTileIsTheLongest) {
  LevelWorld world(Levels());
  SelectionBoard& board = *world.Show(13).Board();
  const std::vector<eng::Vec3> before = Places(board);
  // Press until some tiles move; then watch when each arrives.
  for (int attempt = 0; attempt < 5; ++attempt) {
    Press(world, *board.PowerUpButton(Type::Shuffle));  // the tweens start on the release's frame
    std::vector<double> arrived(before.size(), -1);
    std::vector<eng::Vec3> last = Places(board);
    const double start = world.Scene().GetTime().unscaledTime;  // they first move on the next frame
    for (int f = 0; f < 40; ++f) {
      world.Scene().Frame();
      const std::vector<eng::Vec3> now = Places(board);
      for (std::size_t i = 0; i < now.size(); ++i) {
        if (arrived[i] < 0 && !SamePlace(now[i], last[i])) arrived[i] = 0;  // moving
        if (arrived[i] == 0 && SamePlace(now[i], last[i])) arrived[i] = world.Scene().GetTime().unscaledTime - start;
      }
      last = now;
    }
    if (std::count(arrived.begin(), arrived.end(), -1.0) == static_cast<long>(arrived.size())) continue;
    for (std::size_t i = 0; i < arrived.size(); ++i) {
      if (arrived[i] < 0) continue;  // this tile kept its place
      const double expected = static_cast<double>(i) * 0.05 + 0.1;
      EXPECT_NEAR(arrived[i], expected + 1.0 / 60, 1.5 / 60) << "tile " << i;  // seen a frame after arriving
    }
    return;
  }
  FAIL() << "five shuffles left every tile in place";
}

TEST(Shuffle, ADragRightAfterAShuffleSelectsTheTilesAtTheirNewPlaces) {
  LevelWorld world(Levels());
  SelectionBoard& board = *world.Show(13).Board();
  const std::vector<eng::Vec3> before = Places(board);
  std::vector<int> target;
  for (int attempt = 0; attempt < 5 && (target.empty() || target == std::vector<int>{0, 1, 2, 3, 4, 5, 6}); ++attempt) {
    Press(world, *board.PowerUpButton(Type::Shuffle));
    ASSERT_TRUE(world.RunUntil([&] { return !board.ShuffleTween().IsActive(); }, "the shuffle ended", 1));
    target = PlaceIndices(board, before);
  }
  // A tile that moved, and the tile now standing where it stood.
  std::size_t moved = 0;
  while (moved < target.size() && target[moved] == static_cast<int>(moved)) ++moved;
  ASSERT_LT(moved, target.size());
  const std::string there = board.LetterInstances()[moved]->Value();
  std::size_t occupant = 0;
  while (occupant < target.size() && target[occupant] != static_cast<int>(moved)) ++occupant;
  ASSERT_LT(occupant, target.size());

  // Press where the moved tile stood: the tile there now is the one selected.
  eng::Input& input = world.Scene().GetInput();
  const eng::Camera& camera = world.Scene().GetCamera();
  input.PressPointer(camera.WorldToScreenPoint(before[moved]));
  world.Scene().Frame();
  ASSERT_EQ(board.LetterSeq().size(), 1u);
  EXPECT_EQ(board.LetterSeq()[0].Get(), board.LetterInstances()[occupant].Get());
  // Then on to the moved tile's new place: it joins, and the connector runs between the new places.
  input.MovePointer(camera.WorldToScreenPoint(board.LetterInstances()[moved]->GetTransform().Position()));
  world.Scene().Frame();
  ASSERT_EQ(board.LetterSeq().size(), 2u);
  EXPECT_EQ(board.LetterSeq()[1]->Value(), there);
  eng::Object* line = board.LineInstances()[0].Get();
  ASSERT_TRUE(line->ActiveSelf());
  EXPECT_TRUE(SamePlace(line->GetTransform().Position(), board.LetterInstances()[moved]->GetTransform().Position()));
  input.ReleasePointer(camera.WorldToScreenPoint(board.LetterInstances()[moved]->GetTransform().Position()));
  world.Scene().Frame();
}

TEST(AskFriend, LogsAndAsksTheShareManager) {
  LevelWorld world(Levels());
  SelectionBoard& board = *world.Show(13).Board();
  eng::LogCapture log;
  Press(world, *board.PowerUpButton(Type::AskFriend));
  EXPECT_TRUE(log.Contains("AskFriend"));
  EXPECT_TRUE(log.Contains("ShareHelp"));
}

TEST(HintAndMega, PressingRaisesThePowerUpSelectedEventWithTheirName) {
  LevelWorld world(Levels());
  SelectionBoard& board = *world.Show(13).Board();
  std::vector<std::string> selected;
  eng::ScopedConnection sub = board.OnPowerUpSelected.Add([&](const std::string& p) { selected.push_back(p); });
  Press(world, *board.PowerUpButton(Type::Hint));
  // The level screen answers with the hint's confirmation: closed, so the next press reaches the bar.
  for (eng::Object* p : world.Scene().Service<PopUpManager>().Popups())
    if (auto* note = p->GetComponent<Notification>()) note->CloseClicked();
  ASSERT_TRUE(world.RunUntil([&] { return world.Scene().Service<PopUpManager>().Popups().empty(); },
                             "the confirmation closed", 2));
  Press(world, *board.PowerUpButton(Type::Mega));
  Press(world, *board.PowerUpButton(Type::Shuffle));
  EXPECT_EQ(selected, (std::vector<std::string>{"hint", "mega"}));
}

TEST(ToolTipClosing, ClosesItselfAfterFiveSeconds) {
  LevelWorld world(Levels());
  SelectionBoard& board = *world.Show(9).Board();
  ASSERT_NE(board.CurrentToolTip(), nullptr);
  eng::Ref<eng::Object> shadow = board.CurrentToolTip()->Shadow();
  world.Run(4.8);
  ASSERT_NE(board.CurrentToolTip(), nullptr) << "still up before 5 s";
  world.Run(0.3);
  EXPECT_EQ(board.CurrentToolTip(), nullptr);
  EXPECT_EQ(shadow.Get(), nullptr) << "the shadow goes with it";
}

TEST(ToolTipClosing, ItsTextFollowsALanguageChange) {
  LevelWorld world(Levels());
  SelectionBoard& board = *world.Show(9).Board();
  ToolTip* tip = board.CurrentToolTip();
  ASSERT_NE(tip, nullptr);
  const std::string greek = tip->toolTipText->Text();
  world.GetManager().Locale()->ChangeLocale("en_US");
  world.Scene().Frame();
  ASSERT_EQ(world.GetManager().Locale()->Locale(), "en_US");
  ASSERT_EQ(board.CurrentToolTip(), tip);
  EXPECT_NE(tip->toolTipText->Text(), greek);
  EXPECT_EQ(tip->toolTipText->Text(), world.Text("shuffle_Desc"));
}

TEST(ToolTipClosing, ATapOnTheShadowClosesItAndNeverReachesTheWheel) {
  LevelWorld world(Levels());
  SelectionBoard& board = *world.Show(10).Board();
  ASSERT_NE(board.CurrentToolTip(), nullptr);
  std::vector<std::string> words;
  eng::ScopedConnection sub = board.OnWordSelected.Add([&](const std::string& w) { words.push_back(w); });

  // Press on a tile, hold, release: the shadow takes it all.
  BoardLetter& tile = *board.LetterInstances()[0].Get();
  eng::Input& input = world.Scene().GetInput();
  const eng::Vec2 at = world.Scene().GetCamera().WorldToScreenPoint(tile.GetTransform().Position());
  input.PressPointer(at);
  world.Scene().Frame();
  EXPECT_FALSE(tile.Locked());
  EXPECT_FALSE(board.StartTracing());
  world.Scene().Frame();
  input.ReleasePointer(at);
  world.Scene().Frame();
  EXPECT_EQ(board.CurrentToolTip(), nullptr) << "closed by the tap, well before 5 s";
  EXPECT_TRUE(words.empty());
  EXPECT_TRUE(board.LetterSeq().empty());

  // With the tooltip gone the same press selects the tile.
  input.PressPointer(at);
  world.Scene().Frame();
  EXPECT_TRUE(tile.Locked());
  input.ReleasePointer(at);
  world.Scene().Frame();
  EXPECT_EQ(words.size(), 1u);
}

TEST(ToolTipClosing, GoesWithTheLevelScreenShadowAndAll) {
  LevelWorld world(Levels());
  SelectionBoard& board = *world.Show(11).Board();
  eng::Ref<eng::Object> shadow = board.CurrentToolTip()->Shadow();
  ASSERT_NE(shadow.Get(), nullptr);
  world.GetManager().DisplayState(Manager::STATE_HOME);
  world.Scene().RunFrames(2);
  EXPECT_EQ(shadow.Get(), nullptr);
}

// The tutorial levels: level 0 has a letter twice on the wheel and an extra word stored first.
//   Α Λ Α
//   . . Α
//   . . Λ
std::string TwiceA() {
  return LevelJson(R"([["Α","Λ","Α"],[null,null,"Α"],[null,null,"Λ"]])",
                   R"([{"dir":"x","word":"ΑΛΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΑΛ","start":{"x":2,"y":0}}])",
                   R"(["ΛΑΑ","ΑΛΑ","ΑΑΛ"])");
}

std::vector<std::string> TutorialLevels() { return {TwiceA(), leveltest::Four(), leveltest::Five()}; }

// Where the hand goes for a tile.
eng::Vec3 StopFor(const BoardLetter& t) { return t.GetTransform().Position() + eng::Vec3{0.5f, -1.5f, 0}; }

// The stops the hand reaches over `seconds`, by tile index, in order, repeats of one stop merged.
std::vector<int> WatchHand(LevelWorld& world, const SelectionBoard& board, double seconds) {
  std::vector<int> visits;
  const eng::Object* hand = board.TutorialHand();
  const int frames = static_cast<int>(seconds * 60);
  for (int f = 0; f < frames; ++f) {
    world.Scene().Frame();
    const eng::Vec3 p = hand->GetTransform().Position();
    for (std::size_t i = 0; i < board.LetterInstances().size(); ++i)
      if ((p - StopFor(*board.LetterInstances()[i])).Length() < 1e-3f) {
        if (visits.empty() || visits.back() != static_cast<int>(i)) visits.push_back(static_cast<int>(i));
      }
  }
  return visits;
}

TEST(TutorialHand, VisitsEveryTileOfARepeatedLetterButNoMoreStopsThanLetters) {
  LevelWorld world(TutorialLevels());
  eng::LogCapture log;
  SelectionBoard& board = *world.Show(0).Board();
  world.Scene().SetTimeScale(0);  // the hand runs on real time: a paused game still shows it
  ASSERT_NE(board.TutorialHand(), nullptr);
  EXPECT_TRUE(board.TutorialHand()->ActiveInHierarchy());
  // The extra word stored first is skipped: the hand shows the first grid word.
  EXPECT_TRUE(log.Contains("ShowTutorialHelp - nextWordToFind:ΑΛΑ"));
  EXPECT_EQ(log.Count("letter :Α"), 2);
  EXPECT_EQ(log.Count("letter :Λ"), 1);
  EXPECT_EQ(board.HandSequence().Id(), "handTutorialTween");
  EXPECT_EQ(board.HandSequence().Loops(), -1);

  std::vector<int> a, l;
  for (std::size_t i = 0; i < board.LetterInstances().size(); ++i)
    (board.LetterInstances()[i]->Value() == "Α" ? a : l).push_back(static_cast<int>(i));
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(l.size(), 1u);
  // Both Α tiles in wheel order, then Λ; then again from the first, after the pause.
  const std::vector<int> visits = WatchHand(world, board, 4.5);
  const std::vector<int> loop = {a[0], a[1], l[0]};
  ASSERT_GE(visits.size(), 6u);
  EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 6),
            (std::vector<int>{loop[0], loop[1], loop[2], loop[0], loop[1], loop[2]}));
}

TEST(TutorialHand, TimingOfTheLoop) {
  LevelWorld world(TutorialLevels());
  SelectionBoard& board = *world.Show(1).Board();
  const eng::Object& hand = *board.TutorialHand();
  // Four letters, all different: four stops, 0.3 s apart, after a 1 s delay, then 1 s of rest.
  EXPECT_NEAR(board.HandSequence().Duration(false), 0.9f + 1.0f, 1e-4);
  const BoardLetter* a = nullptr;
  for (const auto& t : board.LetterInstances())
    if (t->Value() == "Α") a = t.Get();
  ASSERT_NE(a, nullptr);
  const eng::Vec3 first = StopFor(*a);
  EXPECT_LT((hand.GetTransform().Position() - first).Length(), 1e-4f) << "at the first stop at once";
  world.Run(0.9);
  EXPECT_LT((hand.GetTransform().Position() - first).Length(), 1e-4f) << "still during the delay";
  SaveShot(world, "tutorial_hand.png");
}

TEST(TutorialHand, MovesOnWithEachFoundWordAndStaysPutAfterTheLast) {
  LevelWorld world(TutorialLevels());
  eng::LogCapture log;
  SelectionBoard& board = *world.Show(0).Board();
  world.Spell("ΑΛΑ");
  EXPECT_TRUE(log.Contains("ShowTutorialHelp - nextWordToFind:ΑΑΛ"));
  EXPECT_TRUE(board.HandSequence().IsActive());

  world.Spell("ΑΑΛ");
  EXPECT_FALSE(board.HandSequence().IsActive()) << "no word left: no animation";
  const eng::Vec3 at = board.TutorialHand()->GetTransform().Position();
  world.Run(2);
  EXPECT_TRUE(board.TutorialHand()->ActiveSelf()) << "left where it was";
  EXPECT_LT((board.TutorialHand()->GetTransform().Position() - at).Length(), 1e-5f);
}

TEST(TutorialHand, OnlyOnTheFirstTwoLevels) {
  for (int index : {0, 1, 2}) {
    LevelWorld world(TutorialLevels());
    SelectionBoard& board = *world.Show(index).Board();
    ASSERT_NE(board.TutorialHand(), nullptr);
    EXPECT_EQ(board.TutorialHand()->ActiveSelf(), index < 2) << index;
    EXPECT_EQ(board.HandSequence().IsActive(), index < 2) << index;
  }
}

// The buttons on real screen shapes, with the largest grid and a seven-letter wheel.
struct ScreenCase {
  const char* name;
  ScreenDef screen;
};

class PowerUpLayout : public ::testing::TestWithParam<ScreenCase> {};

// Distance from a circle's centre to a rectangle, 0 inside.
float Distance(eng::Vec3 c, const eng::Bounds& b) {
  const float dx = std::max({b.min().x - c.x, 0.0f, c.x - b.max().x});
  const float dy = std::max({b.min().y - c.y, 0.0f, c.y - b.max().y});
  return std::hypot(dx, dy);
}

bool Overlap(const eng::Bounds& a, const eng::Bounds& b, float slack = 1e-3f) {
  return a.min().x < b.max().x - slack && b.min().x < a.max().x - slack && a.min().y < b.max().y - slack &&
         b.min().y < a.max().y - slack;
}

TEST_P(PowerUpLayout, FourButtonsInTheCornersInsideTheViewClearOfTilesAndGrid) {
  const ScreenCase& c = GetParam();
  LevelWorld world(Levels(Tall()), c.screen);
  Level& level = world.Show(13);
  world.Scene().RunFrames(2);
  SelectionBoard& board = *level.Board();
  const eng::Rect view = world.Scene().GetCamera().ViewRect();
  const eng::Bounds disc = BoundsOf(board.GetObject());

  // The corners: bottom ones just inside, top ones pushed out sideways.
  const eng::Bounds mega = BoundsOf(board.PowerUpButton(Type::Mega)->GetObject());
  const eng::Bounds hint = BoundsOf(board.PowerUpButton(Type::Hint)->GetObject());
  const eng::Bounds shuffle = BoundsOf(board.PowerUpButton(Type::Shuffle)->GetObject());
  const eng::Bounds ask = BoundsOf(board.PowerUpButton(Type::AskFriend)->GetObject());
  EXPECT_NEAR(mega.min().x, disc.min().x - SelectionBoard::TOP_PUSH, 1e-3);
  EXPECT_NEAR(mega.max().y, disc.max().y, 1e-3);
  EXPECT_NEAR(hint.max().x, disc.max().x + SelectionBoard::TOP_PUSH, 1e-3);
  EXPECT_NEAR(hint.max().y, disc.max().y, 1e-3);
  EXPECT_NEAR(shuffle.min().x, disc.min().x, 1e-3);
  EXPECT_NEAR(shuffle.min().y, disc.min().y, 1e-3);
  EXPECT_NEAR(ask.max().x, disc.max().x, 1e-3);
  EXPECT_NEAR(ask.min().y, disc.min().y, 1e-3);

  const auto tiles = board.GetObject().GetComponentsInChildren<BoardLetter>();
  ASSERT_EQ(tiles.size(), 7u);
  const auto cells = level.Cross()->GetObject().GetComponentsInChildren<LetterContainer>();
  ASSERT_FALSE(cells.empty());
  for (Type t : {Type::Shuffle, Type::AskFriend, Type::Hint, Type::Mega}) {
    PowerUp& p = *board.PowerUpButton(t);
    ASSERT_TRUE(Shown(&p));
    // Every sprite of the button (face and badge) inside the view, clear of every grid cell.
    for (eng::SpriteRenderer* r : p.GetObject().GetComponentsInChildren<eng::SpriteRenderer>()) {
      const eng::Bounds b = r->GetBounds();
      EXPECT_TRUE(b.min().x >= view.XMin() - 1e-3f && b.max().x <= view.XMax() + 1e-3f &&
                  b.min().y >= view.YMin() - 1e-3f && b.max().y <= view.YMax() + 1e-3f)
          << PowerUp::Name(t) << " leaves the view";
      for (LetterContainer* cell : cells)
        EXPECT_FALSE(Overlap(b, cell->letterContainer->GetComponent<eng::SpriteRenderer>()->GetBounds()))
            << PowerUp::Name(t) << " covers a grid cell";
    }
    // The round part of the face (radius 0.52 + its rim, centred 0.17 above the middle) clear of every
    // tile's face.
    const eng::Vec3 centre = p.GetTransform().Position() + eng::Vec3{0, 0.17f, 0} * p.GetTransform().LossyScale().y;
    const float radius = 0.58f * p.GetTransform().LossyScale().x;
    const eng::Bounds plate{p.GetTransform().Position() + eng::Vec3{0, -0.49f, 0} * p.GetTransform().LossyScale().y,
                            eng::Vec3{0.7f, 0.18f, 0} * p.GetTransform().LossyScale().x};
    for (BoardLetter* tile : tiles) {
      auto* face = tile->GetTransform().Find("Tile")->GetObject().GetComponent<eng::SpriteRenderer>();
      const float r = face->LocalRect().width / 2 * tile->GetTransform().LossyScale().x;
      const eng::Vec3 tc = tile->GetTransform().Position();
      EXPECT_GT((tc - centre).Length(), r + radius) << PowerUp::Name(t) << " touches tile " << tile->Value();
      EXPECT_GT(Distance(tc, plate), r) << PowerUp::Name(t) << "'s label touches tile " << tile->Value();
    }
  }

  SaveShot(world, std::string("powerups_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, PowerUpLayout,
                         ::testing::Values(ScreenCase{"Tall_9x16", {1080, 1920}}, ScreenCase{"Square_3x4", {1536, 2048}},
                                           ScreenCase{"Square_2x3", {1080, 1620}}, ScreenCase{"Narrow_9x19", {1080, 2340}},
                                           ScreenCase{"Notched_9x16", {1080, 1920, 0.045f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoPlayerPowerUps, ClosesTheTooltipAndShufflesOncePerLevelWhereItIsUnlocked) {
  LevelWorld world(Levels());
  world.Store().SetCurrentLevel(8);
  world.GetManager().DisplayState(Manager::STATE_HOME);
  eng::LogCapture log;
  AutoPlayer& player = world.Player();
  player.Play(3, nullptr);
  while (!player.Done() && world.Scene().GetTime().unscaledTime < 200) world.Scene().Frame();
  ASSERT_TRUE(player.Done());
  EXPECT_EQ(player.Status(), 0) << player.Message();
  // Level 9 has no shuffle yet; 10 and 11 (indices 9 and 10) have it, each with its tooltip first.
  EXPECT_EQ(log.Count("Autoplay: pressing shuffle"), 2);
  const auto& played = world.Scene().Service<eng::Audio>().Played();
  EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const eng::PlayRecord& r) {
              return r.clip == "Audio/LetterDisplay" && std::fabs(r.delay - 0.25) < 1e-6;  // the shuffle's sound
            }),
            2)
      << "each press reached the button";
  EXPECT_EQ(log.Count("Autoplay: closing the tooltip"), 2) << "one tap each, once the level-cleared screen has gone";
  EXPECT_EQ(world.Store().CurrentLevel(), 11);
}

}  // namespace
