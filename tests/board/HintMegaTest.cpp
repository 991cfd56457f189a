// The hint and mega power-ups on the level screen, through the real templates and the pointer: the
// power-up button, the confirmation or the letter picker, the payment, the cells chosen and their
// reveal, and what the save holds, also across a restart in the middle of a reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/MegaLetterPicker.h"
#include "board/PowerUp.h"
#include "engine/Audio.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "flow/Shared.h"
#include "grid/LetterContainer.h"
#include "level/LevelInfo.h"
#include "services/Notification.h"
#include "services/PopupPaths.h"
#include "services/StringIds.h"
#include "state/Configuration.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelJson;
using leveltest::LevelWorld;
using Type = PowerUp::PowerType;

// Words of 5, 7 and 7 letters, then a 3-letter word down from the first 7-letter word's first letter:
//   Α Β Γ Δ Ε Ζ Η
//   Γ . . . . . Ζ
//   Ε . . . . . Ε
//   . . . . . . Δ
//   . . . . . . Γ
//   . . . . . . Β
//   . . Ε Δ Γ Β Α
std::string Sevens() {
  return LevelJson(
      R"([["Α","Β","Γ","Δ","Ε","Ζ","Η"],["Γ",null,null,null,null,null,"Ζ"],["Ε",null,null,null,null,null,"Ε"],)"
      R"([null,null,null,null,null,null,"Δ"],[null,null,null,null,null,null,"Γ"],[null,null,null,null,null,null,"Β"],)"
      R"([null,null,"Ε","Δ","Γ","Β","Α"]])",
      R"([{"dir":"x","word":"ΕΔΓΒΑ","start":{"x":2,"y":6}},{"dir":"x","word":"ΑΒΓΔΕΖΗ","start":{"x":0,"y":0}},)"
      R"({"dir":"y","word":"ΗΖΕΔΓΒΑ","start":{"x":6,"y":0}},{"dir":"y","word":"ΑΓΕ","start":{"x":0,"y":0}}])",
      R"(["ΕΔΓΒΑ","ΑΒΓΔΕΖΗ","ΗΖΕΔΓΒΑ","ΑΓΕ"])");
}

// Two words sharing their first cell; Α is in three cells, four times:
//   Α Β Γ Α
//   Γ . . .
//   Α . . .
std::string Megas() {
  return LevelJson(
      R"([["Α","Β","Γ","Α"],["Γ",null,null,null],["Α",null,null,null]])",
      R"([{"dir":"x","word":"ΑΒΓΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΓΑ","start":{"x":0,"y":0}}])",
      R"(["ΑΒΓΑ","ΑΓΑ"])");
}

constexpr int kSevens = 13;  // hint and mega unlocked, no tooltip
constexpr int kMegas = 14;

std::vector<std::string> Levels() {
  std::vector<std::string> levels(kSevens, leveltest::Five());
  levels.push_back(Sevens());
  levels.push_back(Megas());
  return levels;
}

struct Cell {
  int row, column;
  std::string letter;
};

class PowerUpWorld : public LevelWorld {
 public:
  explicit PowerUpWorld(int level) : LevelWorld(Levels(), {}, level) { Show(); }

  Level& Screen() { return *Shown(); }
  Crossword& Grid() { return *Screen().Cross(); }
  PopUpManager& Popups() { return *Scene().FindService<PopUpManager>(); }

  // The letter shown at the cell, or "" for an empty one.
  std::string At(int row, int column) {
    const CrossWordLetter* slot = Grid().At(row, column);
    EXPECT_NE(slot, nullptr) << row << ", " << column;
    if (!slot) return "?";
    return slot->letterContainer->GetLetter().value_or("");
  }
  int ShownCells() {
    int n = 0;
    for (int r = 0; r < Grid().Rows(); ++r)
      for (int c = 0; c < Grid().Columns(); ++c)
        if (const CrossWordLetter* s = Grid().At(r, c); s && s->letterContainer->GetLetter()) ++n;
    return n;
  }

  void Press(Type type) { Tap(Screen().Board()->PowerUpButton(type)->GetTransform().Position()); }

  // The message box on show, or null.
  Notification* OpenNotification() {
    for (eng::Object* p : Popups().Popups())
      if (auto* n = p->GetComponent<Notification>(); n && !p->IsDestroying() && !Popups().IsClosing(p)) return n;
    return nullptr;
  }
  // The message box on show once it has slid in; null (and a failure) when none comes.
  Notification* Confirmation() {
    EXPECT_TRUE(
        RunUntil([&] { return OpenNotification() && testsupport::AtRest(Scene(), OpenNotification()->GetObject()); },
                 "a message box slid in", 2));
    return OpenNotification();
  }
  // Every popup gone, the slide out of the last one over.
  void RunUntilNoPopup() {
    EXPECT_TRUE(RunUntil([&] { return Popups().Popups().empty(); }, "every popup closed", 3));
  }
  // The reveal of a power-up over, its buttons answering again.
  void RunUntilRevealed(double maxSeconds = 5) {
    EXPECT_TRUE(RunUntil([&] { return !Grid().LockPowerUps(); }, "the power-up's reveal ended", maxSeconds));
  }
  // The letter picker on show once it has slid in.
  MegaLetterPicker* OpenedPicker() {
    EXPECT_TRUE(RunUntil([&] { return Picker() && testsupport::AtRest(Scene(), Picker()->GetObject()); },
                         "the letter picker slid in", 2));
    return Picker();
  }
  void TapUi(eng::UIButton* button) {
    ASSERT_NE(button, nullptr);
    auto* rt = button->GetObject().GetComponent<eng::RectTransform>();
    const eng::Vec2 at = rt->LocalToScreen(rt->GetRect().Center());
    Scene().GetInput().PressPointer(at);
    Scene().Frame();
    Scene().GetInput().ReleasePointer(at);
    Scene().Frame();
  }
  // Hint button, then OK on its confirmation.
  void Hint() {
    Press(Type::Hint);
    Notification* note = Confirmation();
    ASSERT_NE(note, nullptr) << "no confirmation";
    TapUi(note->YesButton());
  }

  MegaLetterPicker* Picker() {
    for (eng::Object* p : Popups().Popups())
      if (auto* m = p->GetComponent<MegaLetterPicker>(); m && !m->Closing()) return m;
    return nullptr;
  }
  std::vector<std::string> Offered() {
    std::vector<std::string> out;
    if (MegaLetterPicker* m = Picker())
      for (const auto& t : m->BoardLetters()) out.push_back(t->Value());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Mega button, the tile of that letter, OK.
  void Mega(const std::string& letter) {
    Press(Type::Mega);
    MegaLetterPicker* picker = OpenedPicker();
    ASSERT_NE(picker, nullptr) << "no picker";
    BoardLetter* tile = nullptr;
    for (const auto& t : picker->BoardLetters())
      if (t->Value() == letter) tile = t.Get();
    ASSERT_NE(tile, nullptr) << letter << " is not offered";
    Tap(tile->GetTransform().Position());
    ASSERT_EQ(picker->LetterPicked(), letter);
    Tap(picker->OkButton()->GetTransform().Position());
  }
};

TEST(HintPowerUp, TheFirstIsFreeTheSecondCostsItsPrice) {
  PowerUpWorld world(kSevens);
  Persistency& store = world.Store();
  int raised = 0;
  eng::ScopedConnection heard = store.OnHintPowerUpUsed.Add([&] { ++raised; });
  const int coins = store.Coins();

  world.Press(Type::Hint);
  Notification* note = world.Confirmation();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Body()->GetText(), world.Text(StringIds::kHintAlertFree));
  EXPECT_TRUE(note->NoButton()->GetObject().ActiveSelf()) << "with a cancel button";
  world.TapUi(note->YesButton());
  EXPECT_EQ(store.Coins(), coins);
  EXPECT_TRUE(store.HintPowerupUsed());
  EXPECT_EQ(raised, 1);
  // The first 7-letter word's first letter, which the 3-letter word down from it shares.
  EXPECT_EQ(world.At(0, 0), "Α");
  EXPECT_EQ(world.ShownCells(), 1);
  world.RunUntilRevealed(0.6);
  ASSERT_EQ(store.HintedLocations().size(), 4u) << "every missing word, in level order";
  EXPECT_EQ(store.HintedLocations()[0].Word(), "ΕΔΓΒΑ");
  EXPECT_EQ(store.BoardDump().value()[0][0], "Α");

  world.Press(Type::Hint);
  note = world.Confirmation();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Body()->GetText(), world.Text(StringIds::kHintAlert, {Shared::Configuration().HintCost()}));
  world.TapUi(note->YesButton());
  EXPECT_EQ(store.Coins(), coins - 120);
  EXPECT_EQ(world.At(0, 1), "Β");
  EXPECT_EQ(world.ShownCells(), 2);
  EXPECT_EQ(raised, 1) << "the flag is written once";

  // Cancel and close answer nothing.
  world.RunUntilRevealed();
  for (int answer = 0; answer < 2; ++answer) {
    world.Press(Type::Hint);
    note = world.Confirmation();
    ASSERT_NE(note, nullptr);
    world.TapUi(answer == 0 ? note->NoButton() : note->CloseButton());
    world.RunUntilNoPopup();
    EXPECT_EQ(store.Coins(), coins - 120);
    EXPECT_EQ(world.ShownCells(), 2);
  }
}

TEST(HintPowerUp, WithoutTheCoinsTheStoreOpensAndNothingIsRevealed) {
  PowerUpWorld world(kSevens);
  Persistency& store = world.Store();
  store.SetHintPowerupUsed(true);
  store.ChargeCoins(store.Coins() - 119);
  eng::LogCapture log;
  world.Hint();
  EXPECT_TRUE(world.RunUntil([&] { return leveltest::PopupAsked(log, world.Popups(), PopUpManager::STORE); },
                             "the store opened", 1));
  EXPECT_EQ(store.Coins(), 119);
  EXPECT_EQ(world.ShownCells(), 0);
  EXPECT_FALSE(world.Grid().LockPowerUps()) << "released at once";
  EXPECT_EQ(store.BoardDump(), std::nullopt);

  // The store closed again, and with the price in hand it goes through.
  for (eng::Object* p : world.Popups().Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::STORE), 0) == 0)
      if (eng::Transform* close = p->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH))
        world.TapUi(close->GetObject().GetComponent<eng::UIButton>());
  world.RunUntilNoPopup();
  store.AddCoins(1);
  world.Hint();
  EXPECT_EQ(store.Coins(), 0);
  EXPECT_EQ(world.ShownCells(), 1);
}

TEST(HintPowerUp, GoesToTheFirstLongestWordAndItsFirstLetterNotShown) {
  PowerUpWorld world(kSevens);
  world.Spell("ΑΓΕ");  // shows the first letter of ΑΒΓΔΕΖΗ
  world.RunUntilRevealed();
  world.Hint();
  EXPECT_EQ(world.At(0, 1), "Β");
  EXPECT_EQ(world.At(0, 6), "") << "not the second 7-letter word";
  EXPECT_EQ(world.ShownCells(), 4);
}

TEST(HintPowerUp, AHintThatCompletesACrossingWordRecordsItAsFound) {
  // The 3-letter word's last two letters are on the saved board; the hint shows its first.
  PowerUpWorld world(kSevens);
  Persistency& store = world.Store();
  TextGrid board(7, std::vector<std::optional<std::string>>(7));
  board[1][0] = "Γ";
  board[2][0] = "Ε";
  store.SetBoardDump(board);
  world.Restart();
  world.Show();
  Persistency& again = world.Store();
  eng::LogCapture log;
  world.Hint();
  EXPECT_EQ(world.At(0, 0), "Α");
  EXPECT_TRUE(log.Contains("Word completed removing from list ΑΓΕ"));
  EXPECT_EQ(again.GetLevelWords(), std::vector<std::string>{"ΑΓΕ"});
  for (const WordLocation& w : again.HintedLocations()) EXPECT_NE(w.Word(), "ΑΓΕ");
  EXPECT_EQ(again.HintedLocations().size(), 3u);
}

TEST(HintPowerUp, AfterARestartTheHintGoesOnFromWhatTheGridShows) {
  PowerUpWorld world(kSevens);
  world.Hint();
  world.RunUntilRevealed();
  ASSERT_EQ(world.At(0, 0), "Α");
  world.Restart();
  world.Show();
  // The saved candidates know nothing of their letters; the grid does.
  ASSERT_FALSE(world.Store().HintedLocations().empty());
  world.Hint();
  EXPECT_EQ(world.At(0, 1), "Β");
  EXPECT_EQ(world.ShownCells(), 2);
}

TEST(MegaPowerUp, RevealsEveryHiddenCellOfTheLetterHalfASecondApartAndOffersItNoMore) {
  PowerUpWorld world(kMegas);
  Persistency& store = world.Store();
  int raised = 0;
  eng::ScopedConnection heard = store.OnMegaPowerUpUsed.Add([&] { ++raised; });
  const int coins = store.Coins();
  world.Press(Type::Mega);
  ASSERT_NE(world.OpenedPicker(), nullptr);
  EXPECT_EQ(world.Offered(), (std::vector<std::string>{"Α", "Β", "Γ"}));
  world.Picker()->ClosePopUp();
  world.RunUntilNoPopup();

  world.Mega("Α");
  EXPECT_EQ(store.Coins(), coins) << "the first is free";
  EXPECT_TRUE(store.MegaPowerupUsed());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(store.LevelLettersFoundWithMega(), std::vector<std::string>{"Α"});
  // Three cells, four entries (the shared corner twice), 0.5 s apart.
  EXPECT_EQ(world.Grid().PowerUpCellsToCome().size(), 3u) << "the first is shown at once";
  EXPECT_EQ(world.At(0, 0), "Α");
  EXPECT_EQ(world.At(0, 3), "");
  world.Run(0.5);
  EXPECT_EQ(world.At(0, 3), "Α");
  EXPECT_EQ(world.At(2, 0), "");
  world.Run(1.0);
  EXPECT_EQ(world.At(2, 0), "Α");
  EXPECT_TRUE(world.Grid().LockPowerUps()) << "until the last wait is over";
  world.Run(0.5);
  EXPECT_FALSE(world.Grid().LockPowerUps());
  EXPECT_EQ(world.ShownCells(), 3);

  // Α is offered no more; Γ costs its price and completes the down word.
  world.Press(Type::Mega);
  ASSERT_NE(world.OpenedPicker(), nullptr);
  EXPECT_EQ(world.Offered(), (std::vector<std::string>{"Β", "Γ"}));
  world.Picker()->ClosePopUp();
  world.RunUntilNoPopup();
  world.Mega("Γ");
  EXPECT_EQ(store.Coins(), coins - 240);
  EXPECT_EQ(store.GetLevelWords(), std::vector<std::string>{"ΑΓΑ"});
  world.RunUntilRevealed();
  world.Mega("Β");
  EXPECT_TRUE(world.RunUntil([&] { return store.GetLevelWords().size() == 2; }, "the across word found", 1));
  EXPECT_EQ(store.GetLevelWords(), (std::vector<std::string>{"ΑΓΑ", "ΑΒΓΑ"}));
  EXPECT_TRUE(world.RunUntil([&] { return store.CurrentLevel() == kMegas + 1; }, "the level cleared", 3));
}

TEST(MegaPowerUp, ASecondPowerUpDuringARevealDoesNothing) {
  PowerUpWorld world(kMegas);
  Persistency& store = world.Store();
  store.SetHintPowerupUsed(true);
  world.Mega("Α");
  world.Run(0.5);  // the picker is gone; the letters still come
  const int coins = store.Coins();
  // The buttons answer nothing while the letters come.
  world.Press(Type::Hint);
  world.Run(1.0);  // longer than a message box takes to slide in
  EXPECT_EQ(world.OpenNotification(), nullptr);
  world.Press(Type::Mega);
  world.Run(0.2);
  EXPECT_EQ(world.Picker(), nullptr);
  // An answer arriving meanwhile changes nothing either.
  world.Grid().ActivatePowerUp(Crossword::HINT, std::nullopt);
  world.Grid().ActivatePowerUp(Crossword::MEGA, "Γ");
  world.Run(2);
  EXPECT_EQ(store.Coins(), coins);
  EXPECT_EQ(store.LevelLettersFoundWithMega(), std::vector<std::string>{"Α"});
  EXPECT_EQ(world.ShownCells(), 3);
}

TEST(MegaPowerUp, WithoutALetterIsAnErrorAndChangesNothing) {
  PowerUpWorld world(kMegas);
  const int coins = world.Store().Coins();
  try {
    world.Grid().ActivatePowerUp(Crossword::MEGA, std::nullopt);
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Mega power up requires a letter to be provided");
  }
  EXPECT_FALSE(world.Grid().LockPowerUps());
  EXPECT_FALSE(world.Store().MegaPowerupUsed());
  EXPECT_EQ(world.Store().Coins(), coins);
}

TEST(PowerUps, WithEveryWordFoundThereIsNothingToChooseAndNothingIsCharged) {
  PowerUpWorld world(kMegas);
  world.Spell("ΑΒΓΑ");
  world.Spell("ΑΓΑ");
  eng::LogCapture log;
  world.Grid().ActivatePowerUp(Crossword::HINT, std::nullopt);
  EXPECT_TRUE(log.Contains("No Words but it is not the case"));
  EXPECT_FALSE(world.Store().HintPowerupUsed());
}

// A restart while the letters come: the coins were taken once, and every letter paid for is on the
// board at once, without a second charge.
TEST(PowerUps, ARestartDuringTheRevealKeepsWhatWasPaidFor) {
  PowerUpWorld world(kMegas);
  Persistency* store = &world.Store();
  store->SetMegaPowerupUsed(true);
  const int coins = store->Coins();
  world.Mega("Α");
  world.Run(0.6);  // the second of three letters shown, the third half a second away
  ASSERT_EQ(world.ShownCells(), 2) << "one still to come";
  world.Restart();
  store = &world.Store();
  EXPECT_EQ(store->Coins(), coins - 240);
  EXPECT_EQ(store->LevelLettersFoundWithMega(), std::vector<std::string>{"Α"});
  world.Show();
  EXPECT_EQ(world.At(0, 0), "Α");
  EXPECT_EQ(world.At(0, 3), "Α");
  EXPECT_EQ(world.At(2, 0), "Α");
  EXPECT_EQ(world.Store().Coins(), coins - 240) << "nothing replayed, nothing charged again";
  world.Press(Type::Mega);
  ASSERT_NE(world.OpenedPicker(), nullptr);
  EXPECT_EQ(world.Offered(), (std::vector<std::string>{"Β", "Γ"}));
}

// The same for a hint that completes a word: it is found after the restart, its letter shown.
TEST(PowerUps, ARestartDuringAHintThatCompletesAWordKeepsTheWord) {
  PowerUpWorld hints(kSevens);
  TextGrid board(7, std::vector<std::optional<std::string>>(7));
  board[1][0] = "Γ";
  board[2][0] = "Ε";
  hints.Store().SetBoardDump(board);
  hints.Restart();
  hints.Show();
  hints.Hint();
  hints.Restart();
  EXPECT_EQ(hints.Store().GetLevelWords(), std::vector<std::string>{"ΑΓΕ"});
  EXPECT_TRUE(hints.Store().HintPowerupUsed());
  hints.Show();
  EXPECT_EQ(hints.At(0, 0), "Α");
}

// However its letters came to be shown (a crossing typed word, the mega, the saved board of an
// earlier run), a word whose every cell shows counts as found, and the level is cleared.
TEST(PowerUps, AWordShownWholeCountsAsFoundWhateverShowedItsLetters) {
  struct Case {
    const char* name;
    std::function<void(PowerUpWorld&)> before;  // shows Γ and Ε of the 3-letter word down column 0
  };
  const Case cases[] = {
      {"mega",
       [](PowerUpWorld& w) {
         w.Store().SetMegaPowerupUsed(true);
         w.Mega("Γ");
         w.RunUntilRevealed();
         w.Mega("Ε");
         w.RunUntilRevealed();
       }},
      {"saved board",
       [](PowerUpWorld& w) {
         TextGrid board(7, std::vector<std::optional<std::string>>(7));
         board[1][0] = "Γ";
         board[2][0] = "Ε";
         w.Store().SetBoardDump(board);
         w.Restart();
         w.Show();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerUpWorld world(kSevens);
    c.before(world);
    ASSERT_EQ(world.At(1, 0), "Γ");
    ASSERT_EQ(world.At(2, 0), "Ε");
    ASSERT_TRUE(world.Store().GetLevelWords().empty());
    world.Spell("ΑΒΓΔΕΖΗ");  // shows the Α of ΑΓΕ, its last hidden letter
    EXPECT_EQ(world.Store().GetLevelWords(), (std::vector<std::string>{"ΑΓΕ", "ΑΒΓΔΕΖΗ"}));
    world.Spell("ΗΖΕΔΓΒΑ");
    world.Spell("ΕΔΓΒΑ");
    EXPECT_TRUE(world.RunUntil([&] { return world.Store().CurrentLevel() == kSevens + 1; }, "the level cleared", 3));
  }
}

// A saved board that shows a word whole it never recorded (a run of an older game): the word counts
// as found on entry, and a hint goes to a word with a letter left to show, paid for that letter.
TEST(PowerUps, AHintNeverPaysForAWordAlreadyShownWhole) {
  PowerUpWorld world(kSevens);
  TextGrid board(7, std::vector<std::optional<std::string>>(7));
  const std::string top[] = {"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η"};
  for (int c = 0; c < 7; ++c) board[0][c] = top[c];
  world.Store().SetBoardDump(board);
  world.Store().SetHintPowerupUsed(true);
  world.Restart();
  world.Show();
  Persistency& store = world.Store();
  EXPECT_EQ(store.GetLevelWords(), std::vector<std::string>{"ΑΒΓΔΕΖΗ"});
  const int coins = store.Coins();
  world.Hint();
  EXPECT_EQ(store.Coins(), coins - 120);
  EXPECT_EQ(world.At(1, 6), "Ζ") << "the second letter of the other 7-letter word";
  EXPECT_EQ(world.ShownCells(), 8);
}

}  // namespace

namespace {

// The letters offered come from the cells still hidden: one occurrence off for each letter shown, a
// shared cell counted once, and the letters already chosen with mega left out.
TEST(MegaLetterPicker, OffersEachLetterThatStillHasAHiddenCellOnce) {
  std::string err;
  const std::optional<LevelInfo> parsed = LevelInfo::FromJsonText(Megas(), err);
  ASSERT_TRUE(parsed) << err;
  const LevelInfo& level = *parsed;
  auto board = [](std::initializer_list<Cell> shown) {
    TextGrid b(3, std::vector<std::optional<std::string>>(4));
    for (const Cell& c : shown) b[c.row][c.column] = c.letter;
    return b;
  };
  struct Case {
    const char* name;
    std::optional<TextGrid> dump;
    std::vector<std::string> mega;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"nothing shown", std::nullopt, {}, {"Α", "Β", "Γ"}},
      {"one of three Α shown", board({{0, 0, "Α"}}), {}, {"Α", "Β", "Γ"}},
      // The corner both words share is one cell: with three Α shown none is left.
      {"every Α shown", board({{0, 0, "Α"}, {0, 3, "Α"}, {2, 0, "Α"}}), {}, {"Β", "Γ"}},
      {"Β shown, Γ in one of its two cells", board({{0, 1, "Β"}, {1, 0, "Γ"}}), {}, {"Α", "Γ"}},
      {"Γ chosen with mega", std::nullopt, {"Γ"}, {"Α", "Β"}},
      {"everything gone", board({{0, 1, "Β"}, {0, 2, "Γ"}, {1, 0, "Γ"}}), {"Α"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got = MegaLetterPicker::LettersToOffer(level, c.dump, c.mega);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.want);
  }
}

// The tiles of 0, 1, 5 and 7 letters, in the picker's own units: one row centred, or two with the
// second centred under the first.
TEST(MegaLetterPicker, LaysOutOneRowOrTwoAroundItsCentre) {
  struct Case {
    int offered;  // of the seven letters of the level
    // Each tile's x in tile widths b, and its row: 0 the only one, 1 the upper (h - 1.5), -1 the lower (-1.5).
    std::vector<std::pair<float, int>> want;
  };
  const Case cases[] = {
      {0, {}},
      {1, {{0, 0}}},
      {5, {{-1, 1}, {0, 1}, {1, 1}, {-0.5f, -1}, {0.5f, -1}}},
      {7, {{-1.5f, 1}, {-0.5f, 1}, {0.5f, 1}, {1.5f, 1}, {-1, -1}, {0, -1}, {1, -1}}},
  };
  const std::vector<std::string> all = {"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offered) + " letters");
    PowerUpWorld world(kSevens);
    Persistency& store = world.Store();
    store.LevelLettersFoundWithMega().assign(all.begin() + c.offered, all.end());
    world.Press(Type::Mega);
    MegaLetterPicker* picker = world.OpenedPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->BoardLetters().size(), static_cast<std::size_t>(c.offered));

    eng::Object* probe = world.Scene().Instantiate(picker->_boardLetter, {0, 0, 0});
    const float scaleX = world.Scene().GetCamera().GetReferenceScale().ScaleX();
    const eng::Vec2 size = probe->GetComponent<BoardLetter>()->GetSize() * scaleX;
    world.Scene().Destroy(probe);
    const float b = size.x, h = size.y;
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      const eng::Vec3 at = picker->BoardLetters()[i]->GetTransform().LocalPosition();
      const float y = c.want[i].second == 0  ? 0
                      : c.want[i].second > 0 ? h - MegaLetterPicker::ROW_OFFSET
                                             : -MegaLetterPicker::ROW_OFFSET;
      EXPECT_NEAR(at.x, c.want[i].first * b, 1e-4) << "tile " << i;
      EXPECT_NEAR(at.y, y, 1e-4) << "tile " << i;
      EXPECT_FLOAT_EQ(picker->BoardLetters()[i]->GetTransform().LocalScale().x, scaleX);
    }
    // The offer is the letters left, in some order.
    std::vector<std::string> offered = world.Offered();
    EXPECT_EQ(offered, std::vector<std::string>(all.begin(), all.begin() + c.offered));

    if (c.offered == 0) {
      // Only the close button works; where OK would be, a tap does nothing.
      ASSERT_FALSE(picker->OkButton()->GetObject().ActiveSelf());
      world.Tap(picker->OkButton()->GetTransform().Position());
      EXPECT_EQ(world.Picker(), picker);
      world.Tap(picker->CloseButton()->GetTransform().Position());
      EXPECT_EQ(world.Picker(), nullptr);
      EXPECT_FALSE(store.MegaPowerupUsed());
    }
  }
}

TEST(MegaLetterPicker, ASecondTileMovesTheHighlightOkReportsItAndCloseReportsNothing) {
  PowerUpWorld world(kSevens);
  Persistency& store = world.Store();
  world.Press(Type::Mega);
  MegaLetterPicker* picker = world.OpenedPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->_textLabel->Text(), world.Text(StringIds::kMegaHintLabelFree));
  EXPECT_EQ(picker->_okButtonLabel->Text(), world.Text(StringIds::kMegaHintLabelButton));
  Button* ok = picker->OkButton();
  ASSERT_FALSE(ok->GetObject().ActiveSelf()) << "hidden until a tile is pressed";

  BoardLetter* first = picker->BoardLetters()[0].Get();
  BoardLetter* second = picker->BoardLetters()[4].Get();
  auto clicks = [&] {
    const auto& played = world.Scene().Service<eng::Audio>().Played();
    return std::count_if(played.begin(), played.end(),
                         [](const eng::PlayRecord& r) { return r.clip == "Audio/AbstractClick"; });
  };
  const auto before = clicks();
  world.Tap(first->GetTransform().Position());
  EXPECT_TRUE(first->Locked() && first->Selected());
  EXPECT_TRUE(ok->GetObject().ActiveSelf());
  EXPECT_EQ(clicks(), before + 1) << "a tile clicks when pressed";
  world.Tap(second->GetTransform().Position());
  EXPECT_EQ(clicks(), before + 2);
  for (const auto& t : picker->BoardLetters()) EXPECT_EQ(t->Locked() && t->Selected(), t.Get() == second) << t->Value();
  EXPECT_EQ(picker->LetterPicked(), second->Value());

  // Close: nothing reported, nothing paid, the flag untouched.
  world.Tap(picker->CloseButton()->GetTransform().Position());
  world.RunUntilNoPopup();
  EXPECT_EQ(world.Picker(), nullptr);
  EXPECT_FALSE(store.MegaPowerupUsed());
  EXPECT_TRUE(store.LevelLettersFoundWithMega().empty());
  EXPECT_EQ(world.ShownCells(), 0);

  // Again, and OK on the second choice: that letter is the one applied.
  world.Press(Type::Mega);
  picker = world.OpenedPicker();
  ASSERT_NE(picker, nullptr);
  BoardLetter* a = picker->BoardLetters()[1].Get();
  BoardLetter* c = picker->BoardLetters()[2].Get();
  world.Tap(a->GetTransform().Position());
  world.Tap(c->GetTransform().Position());
  const std::string want = c->Value();
  world.Tap(picker->OkButton()->GetTransform().Position());
  EXPECT_EQ(store.LevelLettersFoundWithMega(), std::vector<std::string>{want});
  EXPECT_TRUE(store.MegaPowerupUsed());
  world.RunUntilRevealed();

  // Once the free use is gone the explanation names the price.
  world.Press(Type::Mega);
  ASSERT_NE(world.OpenedPicker(), nullptr);
  EXPECT_EQ(world.Picker()->_textLabel->Text(),
            world.Text(StringIds::kMegaHintLabel, {Shared::Configuration().MegaHintCost()}));
}

}  // namespace
