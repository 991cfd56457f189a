// The extra-words popup and the how-to-play popup, opened over a real level screen as the game opens
// them, their buttons pressed with the pointer; frames run at 1/60 s.
// QV_EXTRAWORDS_SHOTS=folder keeps the drawn frames of the look test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/ExtraWordsPaths.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "flow/Shared.h"
#include "screens/CoinRain.h"
#include "screens/ExtraWords.h"
#include "screens/ExtraWordsList.h"
#include "screens/ExtraWordsRow.h"
#include "screens/Tutorial.h"
#include "screens/TutorialPaths.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "services/WordMeanings.h"
#include "state/Configuration.h"
#include "support/PopupLook.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;
using leveltest::ScreenDef;

constexpr int kFive = 2;

// Words a player could have found on earlier levels.
const std::vector<std::string> kFound = {"ΑΛΣ",     "ΒΑΣΗ", "ΓΑΛΑ",  "ΔΑΣΟΣ", "ΕΛΑ",  "ΖΩΗ", "ΗΛΙΟΣ",
                                         "ΘΑΛΑΣΣΑ", "ΙΣΟΣ", "ΚΑΛΟΣ", "ΛΑΔΙ",  "ΜΕΛΙ", "ΝΕΡΟ"};

class ExtraWordsPopup : public ::testing::Test {
 protected:
  void Build(ScreenDef screen = {}) {
    world.reset();  // one game at a time
    world = std::make_unique<LevelWorld>(leveltest::AllLevels(), screen);
    level = &world->Show(kFive);
  }
  void SetUp() override { Build(); }

  eng::Scene& Scene() { return world->Scene(); }
  PopUpManager& Popups() { return *world->GetManager().PopUpManager(); }
  void Store(int n) {
    auto& words = world->Store().GetExtraWords();
    words.clear();
    for (int i = 0; i < n; ++i)
      world->Store().AddExtraWordForCurrentLevel(kFound[static_cast<std::size_t>(i) % kFound.size()]);
  }
  // Opened as the level screen opens it; its set-up runs on the next frame.
  ExtraWords& Open() {
    popup = Popups().CreatePopup(PopUpManager::EXTRA_WORDS, true);
    EXPECT_NE(popup, nullptr);
    popupRef = popup;
    openedAt = Now();
    Scene().Frame();
    auto* screen = popup->GetComponent<ExtraWords>();
    EXPECT_NE(screen, nullptr);
    return *screen;
  }
  ExtraWords* Screen() { return popupRef ? popupRef->GetComponent<ExtraWords>() : nullptr; }
  eng::Object* OpenPopup(std::string_view prefix) {
    for (eng::Object* p : Popups().Popups())
      if (p->Name().rfind(prefix, 0) == 0) return p;
    return nullptr;
  }

  eng::Transform* At(std::string_view path) { return popup->GetTransform().Find(path); }
  std::string TextOf(std::string_view path) {
    eng::Transform* t = At(path);
    auto* text = t ? t->GetObject().GetComponentInChildren<eng::Text>(true) : nullptr;
    return text ? text->GetText() : "<no text>";
  }
  int Played(const std::string& clipPart, double since = -1) {
    auto& played = Scene().Service<eng::Audio>().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const eng::PlayRecord& r) {
      return r.clip.find(clipPart) != std::string::npos && r.requestedAt >= since;
    }));
  }
  double Now() { return Scene().GetTime().unscaledTime; }
  void Tap(eng::Transform& element) { testsupport::TapCentre(Scene(), element); }
  void TapBook() { world->Tap(level->bookIcon->GetTransform().Position()); }
  std::string CoinsLabel() {
    eng::Transform* label = level->coinsHolder->GetTransform().Find("Label");
    return label->GetObject().GetComponent<eng::TextRenderer>()->Text();
  }
  eng::Rect OnScreen(eng::Transform& t) { return testsupport::ScreenRect(t); }
  void RunUntilClosed() {
    EXPECT_TRUE(world->RunUntil([&] { return !popupRef; }, "the popup closed and went", 2));
  }
  void RunUntilAtRest() {
    EXPECT_TRUE(
        world->RunUntil([&] { return popupRef && testsupport::AtRest(Scene(), *popupRef); }, "the popup slid in", 2));
  }
  void RunUntilMeanings() {
    EXPECT_TRUE(world->RunUntil([&] { return Scene().Service<WordMeanings>().Ready(); }, "the meanings are in", 1));
  }

  std::unique_ptr<LevelWorld> world;
  Level* level = nullptr;
  eng::Object* popup = nullptr;
  eng::Ref<eng::Object> popupRef;
  double openedAt = 0;
};

// What the popup shows for no words, one short of the bonus, exactly enough and more than enough.
TEST_F(ExtraWordsPopup, ShowsTheStoredWordsAgainstTheTarget) {
  struct Case {
    int n;
    const char* counter;
    std::string_view info;
    int missing;  // the text's $0, or -1 for the text without one
    float fill;
    bool collect;
    const char* animation;
    const char* log;  // the fill's log line, null for none
  };
  const Case cases[] = {
      {0, "0/10", StringIds::kExtraWordsMissingPlural, 10, 0, false, ExtraWords::WAIT_ANIMATION, nullptr},
      {9, "9/10", StringIds::kExtraWordsMissing, 1, 0.9f, false, ExtraWords::WAIT_ANIMATION,
       "Extra words fillamount = 0.9"},
      {10, "10/10", StringIds::kExtraWordsFound, -1, 1, true, ExtraWords::READY_ANIMATION,
       "Extra words fillamount = 1"},
      {13, "10/10", StringIds::kExtraWordsFound, -1, 1, true, ExtraWords::READY_ANIMATION,
       "Extra words fillamount = 1.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Store(c.n);
    eng::LogCapture log;
    ExtraWords& screen = Open();
    EXPECT_EQ(screen.WordCount(), c.n);
    EXPECT_EQ(screen.BonusDue(), c.collect);
    EXPECT_EQ(TextOf(extrawordspaths::TITLE_LABEL_PATH), world->Text(StringIds::kExtraWordsTitle));
    EXPECT_EQ(TextOf(extrawordspaths::COLLECT_LABEL_PATH), world->Text(StringIds::kExtraWordsCollect));
    EXPECT_EQ(TextOf(extrawordspaths::PROGRESS_LABEL_PATH), c.counter);
    EXPECT_EQ(TextOf(extrawordspaths::INFO_TEXT_PATH),
              c.missing < 0 ? world->Text(c.info) : world->Text(c.info, {c.missing}));
    eng::Object& collect = At(extrawordspaths::COLLECT_BUTTON_PATH)->GetObject();
    EXPECT_EQ(collect.ActiveSelf(), c.collect);
    EXPECT_EQ(collect.GetComponent<eng::UIButton>()->Interactable(), c.collect);
    auto* character = At(extrawordspaths::CHARACTER_PATH)->GetObject().GetComponent<eng::SkeletonAnimation>();
    const eng::TrackEntry* track = character->GetAnimationState().GetCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->AnimationName(), c.animation);
    EXPECT_TRUE(track->Loop());

    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log));
    } else {
      EXPECT_FALSE(log.ContainsSubstring("Extra words fillamount"));
    }
    // The bar fills over a second, out-sine: past the middle at half time, then still.
    eng::Image* fill = screen.Fill();
    ASSERT_NE(fill, nullptr);
    Scene().RunSeconds(0.5 - (Now() - openedAt));
    if (c.fill > 0) {
      EXPECT_GT(fill->FillAmount(), 0.6f * c.fill);
      EXPECT_LT(fill->FillAmount(), c.fill - 0.01f);
    } else {
      EXPECT_EQ(fill->FillAmount(), 0);
    }
    Scene().RunSeconds(0.6);
    EXPECT_NEAR(fill->FillAmount(), c.fill, 1e-4);
    Scene().RunSeconds(0.5);
    EXPECT_NEAR(fill->FillAmount(), c.fill, 1e-4);

    screen.ClosePopUp();
    RunUntilClosed();
  }
}

// Whether or not the bonus is due, the prize counts to 100 over a second with a few ticks, lands with
// one chime, and then the sack and the amount bob about their own places.
TEST_F(ExtraWordsPopup, PrizeAlwaysCountsToTheBonus) {
  for (int n : {0, 12}) {
    SCOPED_TRACE(n);
    Store(n);
    ExtraWords& screen = Open();
    const double start = Now();
    eng::Transform* amount = At(extrawordspaths::PRIZE_LABEL_PATH);
    eng::Transform* sack = At(extrawordspaths::COIN_SACK_PATH);
    const eng::Vec3 amountRest = amount->LocalPosition(), sackRest = sack->LocalPosition();
    Scene().RunSeconds(0.5);
    EXPECT_GT(screen.PrizeShown(), 20);
    EXPECT_LT(screen.PrizeShown(), 80);
    Scene().RunSeconds(0.6);
    EXPECT_EQ(screen.PrizeShown(), 100);
    EXPECT_EQ(TextOf(extrawordspaths::PRIZE_LABEL_PATH), "100");
    EXPECT_NEAR(Played("IncrementValue", start - 1e-6), 1 / SoundManager::TICK_SPACING_SECONDS, 1);
    EXPECT_EQ(Played("ValueReached", start - 1e-6), 1);

    // Settled into the endless part: each bobs between its place and a little above it, never aside.
    float amountLow = 1e9f, amountHigh = -1e9f, sackLow = 1e9f, sackHigh = -1e9f, stretchLow = 1e9f,
          stretchHigh = -1e9f;
    Scene().RunSeconds(1.2);
    for (int f = 0; f < 60; ++f) {
      Scene().Frame();
      EXPECT_NEAR(amount->LocalPosition().x, amountRest.x, 1e-3);
      EXPECT_NEAR(sack->LocalPosition().x, sackRest.x, 1e-3);
      amountLow = std::min(amountLow, amount->LocalPosition().y);
      amountHigh = std::max(amountHigh, amount->LocalPosition().y);
      sackLow = std::min(sackLow, sack->LocalPosition().y);
      sackHigh = std::max(sackHigh, sack->LocalPosition().y);
      stretchLow = std::min(stretchLow, sack->LocalScale().x);
      stretchHigh = std::max(stretchHigh, sack->LocalScale().x);
    }
    EXPECT_GE(amountLow, amountRest.y - 1e-3);
    EXPECT_LE(amountHigh, amountRest.y + 30 + 1e-3);
    EXPECT_GT(amountHigh - amountLow, 20);
    EXPECT_GE(sackLow, sackRest.y - 1e-3);
    EXPECT_LE(sackHigh, sackRest.y + 20 + 1e-3);
    EXPECT_GT(sackHigh - sackLow, 12);
    EXPECT_GE(stretchLow, 1 - 1e-3);
    EXPECT_LE(stretchHigh, 1.2f + 1e-3);
    EXPECT_GT(stretchHigh - stretchLow, 0.12f);
    EXPECT_NEAR(sack->LocalScale().y, 1, 1e-3);
    EXPECT_EQ(screen.RunningTweens(), 4) << "stripes, the sack's bob and stretch, the amount's bob";

    screen.ClosePopUp();
    RunUntilClosed();
  }
}

// Thirteen words pay one bonus: the exchange clears them all, pays 100 once, saves both, clicks once
// (collect and close fall in one frame) and leaves under the coin rain; the top bar shows the coins when the rain is
// over.
TEST_F(ExtraWordsPopup, CollectingPaysOnceClearsEveryWordAndLeavesUnderTheCoinRain) {
  Store(13);
  const int coins = world->Store().Coins();
  TapBook();
  popup = OpenPopup(PopUpManager::WideTemplate(PopUpManager::EXTRA_WORDS));
  ASSERT_NE(popup, nullptr) << "the book opens the popup";
  popupRef = popup;
  ASSERT_NE(Screen(), nullptr);
  RunUntilAtRest();
  eng::Transform& button = *At(extrawordspaths::COLLECT_BUTTON_PATH);
  const double before = Now();
  Tap(button);

  EXPECT_EQ(world->Store().Coins(), coins + 100);
  EXPECT_TRUE(world->Store().GetExtraWords().empty());
  EXPECT_EQ(Played("AbstractClick", before), 1);
  EXPECT_EQ(Screen()->RunningTweens(), 0) << "every recorded tween stopped";
  ASSERT_NE(OpenPopup(PopUpManager::WideTemplate(PopUpManager::COIN_RAIN)), nullptr);
  eng::Ref<eng::Object> rain(OpenPopup(PopUpManager::WideTemplate(PopUpManager::COIN_RAIN)));

  // A second press while it slides out pays nothing more.
  Tap(button);
  EXPECT_EQ(world->Store().Coins(), coins + 100);
  RunUntilClosed();
  EXPECT_TRUE(rain) << "the rain goes on";
  EXPECT_EQ(Popups().ShadowAlpha(), 0) << "no shadow under the rain alone";

  EXPECT_TRUE(world->RunUntil([&] { return !rain; }, "the rain ended", 15));
  EXPECT_EQ(CoinsLabel(), std::to_string(coins + 100));

  // The file holds it, and the next opening starts again from none.
  testsupport::TempSave::Restart();
  EXPECT_EQ(Shared::Persistency().Coins(), coins + 100);
  EXPECT_TRUE(Shared::Persistency().GetExtraWords().empty());
  ExtraWords& again = Open();
  EXPECT_EQ(again.WordCount(), 0);
  EXPECT_EQ(TextOf(extrawordspaths::PROGRESS_LABEL_PATH), "0/10");
}

TEST_F(ExtraWordsPopup, CloseStopsEveryRecordedTweenAndKeepsTheWords) {
  Store(10);
  ExtraWords& screen = Open();
  RunUntilAtRest();
  ASSERT_GT(screen.RunningTweens(), 0);
  eng::Transform* stripes = At(extrawordspaths::STRIPES_PATH);
  const double before = Now();
  const int coins = world->Store().Coins();
  Tap(*At(extrawordspaths::CLOSE_BUTTON_PATH));
  EXPECT_EQ(screen.RunningTweens(), 0);
  EXPECT_EQ(Played("AbstractClick", before), 1);
  const eng::Vec3 angle = stripes->LocalEulerAngles();
  Scene().RunSeconds(0.2);
  EXPECT_EQ(stripes->LocalEulerAngles(), angle) << "the stripes stopped turning";
  RunUntilClosed();
  EXPECT_EQ(world->Store().GetExtraWords().size(), 10u);
  EXPECT_EQ(world->Store().Coins(), coins);
  EXPECT_EQ(OpenPopup(PopUpManager::WideTemplate(PopUpManager::COIN_RAIN)), nullptr);
}

// The book wears a badge while the bonus is due, and the tenth word opens the popup by itself.
TEST_F(ExtraWordsPopup, BookShowsWhenTheBonusIsDue) {
  eng::Object* badge = &level->bookIcon->GetTransform().Find("Badge")->GetObject();
  EXPECT_FALSE(badge->ActiveSelf());
  Store(9);
  world->Spell("ΒΑΔ");  // the tenth
  EXPECT_TRUE(badge->ActiveSelf());
  popup = OpenPopup(PopUpManager::WideTemplate(PopUpManager::EXTRA_WORDS));
  ASSERT_NE(popup, nullptr);
  popupRef = popup;
  RunUntilAtRest();
  ASSERT_TRUE(Screen()->BonusDue());
  Tap(*At(extrawordspaths::COLLECT_BUTTON_PATH));
  EXPECT_FALSE(badge->ActiveSelf()) << "nothing due once collected";

  // A level screen built with the bonus due shows it at once.
  Store(11);
  world->Restart();
  level = &world->Show(kFive);
  EXPECT_TRUE(level->bookIcon->GetTransform().Find("Badge")->GetObject().ActiveSelf());
}

// The words themselves: the first ten in the order found, down the first column and then the next,
// and "+k" for the rest.
TEST_F(ExtraWordsPopup, EachWordShowsItsFirstGlossUnderIt) {
  // ΓΑΛΑ and ΔΑΣΟΣ are in the shipped meanings file; ΑΛΣ is no word of any level, so it has no line.
  RunUntilMeanings();  // the level screen has asked for them
  Store(4);
  Open();
  const std::vector<ExtraWordsRow*> rows =
      At(extrawordspaths::WORD_LIST_PATH)->GetObject().GetComponent<ExtraWordsList>()->Rows();
  ASSERT_EQ(rows.size(), 4u);
  struct Case {
    std::size_t row;
    const char* gloss;
  } cases[] = {{0, ""}, {2, "milk"}, {3, "forest"}};
  for (const Case& c : cases) {
    EXPECT_EQ(rows[c.row]->GlossText(), c.gloss) << rows[c.row]->Word();
    ASSERT_TRUE(rows[c.row]->Gloss());
    EXPECT_EQ(rows[c.row]->Gloss()->GetObject().ActiveSelf(), *c.gloss != 0) << rows[c.row]->Word();
    if (*c.gloss) {
      EXPECT_EQ(rows[c.row]->Gloss()->GetText(), c.gloss);
    }
  }
  // With a gloss the word moves up to make room; alone it keeps the middle of its chip.
  auto* glossed = rows[2]->Label()->GetObject().GetComponent<eng::RectTransform>();
  auto* alone = rows[0]->Label()->GetObject().GetComponent<eng::RectTransform>();
  EXPECT_GT(glossed->AnchorMin().y, alone->AnchorMin().y);
}

// A word the meanings file spells with two stresses shows the sense of each form under it, and the
// longer line still keeps inside its chip.
TEST_F(ExtraWordsPopup, AWordOfTwoStressFormsShowsEachFormsGloss) {
  // Drawn on the smallest phone, so the text is measured as the player sees it (QV_MEANINGS_SHOTS=DIR
  // keeps the picture).
  Build({.width = 540, .height = 960});
  auto graphics = eng::Graphics::CreateSoftware(540, 960);
  ASSERT_TRUE(graphics);
  graphics->Attach(Scene());
  RunUntilMeanings();
  const std::vector<WordSense>* senses = Scene().Service<WordMeanings>().Find("ΠΟΥ");
  ASSERT_TRUE(senses) << "ΠΟΥ is a word of the shipped levels";
  auto& words = world->Store().GetExtraWords();
  words.clear();
  for (const char* w : {"ΠΟΥ", "ΠΩΣ", "ΓΑΛΑ"}) world->Store().AddExtraWordForCurrentLevel(w);
  Open();
  RunUntilAtRest();
  if (const char* dir = std::getenv("QV_MEANINGS_SHOTS")) {
    graphics->Draw(Scene());
    eng::PixelImage image;
    ASSERT_TRUE(eng::Screenshot::Capture(Scene(), image));
    eng::Screenshot::WriteFile(std::filesystem::path(dir) / "extra_words.png", eng::Screenshot::EncodePng(image));
  }
  const std::vector<ExtraWordsRow*> rows =
      At(extrawordspaths::WORD_LIST_PATH)->GetObject().GetComponent<ExtraWordsList>()->Rows();
  ASSERT_EQ(rows.size(), 3u);
  const std::string shown = rows[0]->GlossText();
  for (const char* form : {"πού ", "που "}) EXPECT_NE(shown.find(form), std::string::npos) << shown;
  eng::Text* gloss = rows[0]->Gloss();
  ASSERT_TRUE(gloss);
  EXPECT_EQ(gloss->GetText(), shown);
  const auto* rt = gloss->GetObject().GetComponent<eng::RectTransform>();
  ASSERT_TRUE(rt);
  // One line, inside the chip: a second line would run over the word above it.
  EXPECT_LE(gloss->TextBounds().width, rt->GetRect().width + 0.5f) << shown;
  EXPECT_LE(gloss->TextBounds().height, rt->GetRect().height + 0.5f) << shown;
}

// Contrast of two colours as the web's accessibility guidelines measure it (1 to 21).
double Contrast(eng::Color a, eng::Color b) {
  auto lum = [](eng::Color c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  const double la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On the smallest phone screen the glosses are read as drawn: letters with ascenders at least 12 px
// tall, and ink against the chip at a contrast of 4.5:1 or more.
TEST_F(ExtraWordsPopup, GlossesAreReadableOnASmallScreen) {
  Build({.width = 540, .height = 960});
  auto graphics = eng::Graphics::CreateSoftware(540, 960);
  ASSERT_TRUE(graphics);
  graphics->Attach(Scene());
  RunUntilMeanings();
  Store(10);
  Open();
  Scene().RunSeconds(2.5);
  graphics->Draw(Scene());
  eng::PixelImage image;
  ASSERT_TRUE(eng::Screenshot::Capture(Scene(), image));

  int measured = 0;
  for (ExtraWordsRow* row : At(extrawordspaths::WORD_LIST_PATH)->GetObject().GetComponent<ExtraWordsList>()->Rows()) {
    eng::Text* gloss = row->Gloss();
    if (!gloss || !gloss->GetObject().ActiveSelf()) continue;
    if (gloss->GetText().find_first_of("bdfhklt") == std::string::npos) continue;  // the tall letters
    SCOPED_TRACE(row->Word() + ": " + gloss->GetText());
    ++measured;
    const eng::Rect r = OnScreen(gloss->GetTransform());
    const int x0 = static_cast<int>(std::ceil(r.x)), x1 = static_cast<int>(r.x + r.width);
    const int y0 = image.height - static_cast<int>(r.y + r.height),
              y1 = image.height - static_cast<int>(std::ceil(r.y));
    // The chip behind the gloss: the colour of the gloss box's left end, where no letter reaches.
    const eng::Color chip = image.At(x0 + 1, (y0 + y1) / 2);
    int top = -1, bottom = -1;
    double best = 1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const double c = Contrast(image.At(x, y), chip);
        best = std::max(best, c);
        if (c < 1.5) continue;  // the chip, or the faint edge of a letter
        if (top < 0) top = y;
        bottom = y;
      }
    ASSERT_GE(top, 0) << "no ink in the gloss's box";
    EXPECT_GE(bottom - top + 1, 12) << "ink height in px";
    EXPECT_GE(best, 4.5) << "contrast of the letters with their chip";
  }
  EXPECT_GE(measured, 3) << "glosses with tall letters were measured";
}

TEST_F(ExtraWordsPopup, ListsTheWordsThatCountInColumns) {
  struct Case {
    int n;
    int columns;
    const char* more;  // null when hidden
  };
  for (const Case c : {Case{0, 0, nullptr}, Case{4, 1, nullptr}, Case{10, 2, nullptr}, Case{13, 2, "+3"}}) {
    SCOPED_TRACE(c.n);
    Store(c.n);
    Open();
    auto* list = At(extrawordspaths::WORD_LIST_PATH)->GetObject().GetComponent<ExtraWordsList>();
    ASSERT_NE(list, nullptr);
    const std::vector<ExtraWordsRow*> rows = list->Rows();
    ASSERT_EQ(static_cast<int>(rows.size()), std::min(c.n, 10));
    std::vector<float> xs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->Word(), kFound[i]);
      EXPECT_EQ(rows[i]->Label()->GetText(), kFound[i]);
      const eng::Vec3 p = rows[i]->GetTransform().LocalPosition();
      if (i % 5 == 0) {
        xs.push_back(p.x);
      } else {
        const eng::Vec3 above = rows[i - 1]->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, above.x) << "same column";
        EXPECT_LT(p.y, above.y - 60) << "below the one before";
      }
    }
    ASSERT_EQ(static_cast<int>(xs.size()), c.columns);
    if (c.columns == 1) {
      EXPECT_NEAR(xs[0], 0, 1e-3) << "a single column is centred";
    }
    if (c.columns == 2) {
      EXPECT_GT(xs[1], xs[0] + 300);
      EXPECT_NEAR(xs[0] + xs[1], 0, 1e-3);
    }
    eng::Text* more = list->More();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->GetObject().ActiveSelf(), c.more != nullptr);
    if (c.more) {
      EXPECT_EQ(more->GetText(), c.more);
    }
    Screen()->ClosePopUp();
    RunUntilClosed();
  }
}

TEST_F(ExtraWordsPopup, TutorialOpensByNameAndClosesSilently) {
  const double before = Now();
  popup = Popups().CreatePopup(PopUpManager::TUTORIAL, true);
  ASSERT_NE(popup, nullptr);
  popupRef = popup;
  ASSERT_NE(popup->GetComponent<Tutorial>(), nullptr);
  RunUntilAtRest();
  EXPECT_EQ(TextOf(extrawordspaths::TITLE_LABEL_PATH), world->Text(StringIds::kTutorialTitle));
  // The figures are the economy's: a price changed there is the price the page tells.
  const Configuration& economy = Shared::Configuration();
  EXPECT_EQ(TextOf(tutorialpaths::BOOK_LABEL_PATH),
            world->Text(StringIds::kTutorialExtra, {economy.XtraWordsForBonus(), economy.XtraWordsBonus()}));
  EXPECT_EQ(TextOf(tutorialpaths::POWER_UPS_LABEL_PATH),
            world->Text(StringIds::kTutorialPowerUps, {economy.HintCost(), economy.MegaHintCost()}));
  EXPECT_NE(TextOf(tutorialpaths::POWER_UPS_LABEL_PATH).find("120"), std::string::npos);
  EXPECT_EQ(TextOf(tutorialpaths::TYPE_LABEL_PATH), world->Text(StringIds::kTutorialType));
  Tap(*At(extrawordspaths::CLOSE_BUTTON_PATH));
  RunUntilClosed();
  EXPECT_EQ(Played("AbstractClick", before), 0) << "the tutorial closes without a click";
  EXPECT_EQ(Played("AbstractWoosh", before), 2) << "only the slides in and out";
  EXPECT_EQ(Popups().ShadowAlpha(), 0);
}

TEST_F(ExtraWordsPopup, LooksRightOnTallAndSquareScreens) {
  const char* dir = std::getenv("QV_EXTRAWORDS_SHOTS");
  struct Case {
    int w, h;
    const char* popup;
    const char* tutorial;
  };
  for (const Case c :
       {Case{1080, 1920, "ExtraWordsPopup", "TutorialPopup"},
        Case{1080, 1440, "ExtraWordsPopupSquare", "TutorialPopupSquare"},
        Case{1080, 2340, "ExtraWordsPopup", "TutorialPopup"}, Case{540, 960, "ExtraWordsPopup", "TutorialPopup"}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Build({.width = c.w, .height = c.h});
    // Built with the bonus due, so the book wears its badge.
    Store(13);
    world->Restart();
    level = &world->Show(kFive);
    auto graphics = eng::Graphics::CreateSoftware(c.w, c.h);
    ASSERT_TRUE(graphics);
    graphics->Attach(Scene());
    auto shot = [&](const std::string& name) {
      testsupport::Shoot(Scene(), *graphics, dir,
                         name + "_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    };
    Scene().RunSeconds(0.5);
    shot("level_bonus_due");
    for (int n : {13, 6}) {
      Store(n);
      Open();
      EXPECT_EQ(popup->Name(), c.popup);
      Scene().RunSeconds(0.7);
      shot("extrawords_" + std::to_string(n) + "_counting");
      Scene().RunSeconds(1.5);
      shot("extrawords_" + std::to_string(n));

      // At rest every part lies on the screen and none covers another.
      const eng::Rect view{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
      std::vector<std::pair<std::string, eng::Rect>> parts;
      for (const char* path :
           {extrawordspaths::TITLE_PATH, extrawordspaths::CHARACTER_PATH, extrawordspaths::PRIZE_PATH,
            extrawordspaths::WORDS_MISSING_PATH, extrawordspaths::PROGRESS_BAR_PATH, extrawordspaths::WORD_LIST_PATH,
            extrawordspaths::COLLECT_BUTTON_PATH})
        if (At(path)->GetObject().ActiveSelf()) parts.emplace_back(path, OnScreen(*At(path)));
      for (auto& [name, r] : parts)
        EXPECT_TRUE(view.Contains({r.x, r.y}) && view.Contains({r.x + r.width - 1, r.y + r.height - 1})) << name;
      auto overlaps = [](const eng::Rect& a, const eng::Rect& b) {
        return a.x + 2 < b.x + b.width && b.x + 2 < a.x + a.width && a.y + 2 < b.y + b.height &&
               b.y + 2 < a.y + a.height;
      };
      for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
          EXPECT_FALSE(overlaps(parts[i].second, parts[j].second)) << parts[i].first << " and " << parts[j].first;
      // The words stay in their list.
      const eng::Rect list = OnScreen(*At(extrawordspaths::WORD_LIST_PATH));
      for (ExtraWordsRow* row :
           At(extrawordspaths::WORD_LIST_PATH)->GetObject().GetComponent<ExtraWordsList>()->Rows()) {
        const eng::Rect r = OnScreen(row->GetTransform());
        EXPECT_TRUE(list.Contains({r.x, r.y}) && list.Contains({r.x + r.width - 1, r.y + r.height - 1})) << row->Word();
      }
      Screen()->ClosePopUp();
      RunUntilClosed();
    }

    popup = Popups().CreatePopup(PopUpManager::TUTORIAL, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Name(), c.tutorial);
    Scene().RunSeconds(1);
    shot("tutorial");
    graphics.reset();
    world.reset();
  }
}

}  // namespace
