// The level screen: start-up, layout, the reactions to each verdict, the word-length strip, the top bar
// and the banner, all through the real templates and, where a player would act, the real pointer path.
#include <gtest/gtest.h>

#include <cmath>

#include "board/LevelNotification.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "grid/LetterContainer.h"
#include "services/Notification.h"
#include "services/PopupPaths.h"
#include "services/StringIds.h"
#include "support/PopupLook.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;
using leveltest::ScreenDef;

// Zero-based places in the level list that LevelWorld loads by default. The store counts the same
// way while the label shows one more, so kFive is 2 in the store and "3" on the screen. Tests that
// expect kFour + 1 after a clear depend on this order.
constexpr int kThree = 0, kFour = 1, kFive = 2, kWide = 3;

// Each step may find nothing: no holder, no child called "Label", or no text on it. The marker
// text then makes the comparison fail with something readable instead of following a null pointer.
std::string LabelOf(eng::Object* holder) {
  eng::Transform* label = holder ? holder->GetTransform().Find("Label") : nullptr;
  auto* text = label ? label->GetObject().GetComponent<eng::TextRenderer>() : nullptr;
  return text ? text->Text() : "<no label>";
}

TEST(LevelScreen, StartUpBuildsGridWheelLabelsAndHidesStripAndBanner) {
  LevelWorld world;
  // The capture has to exist before Show, because the two lines looked for are logged while the
  // screen starts.
  eng::LogCapture log;
  Level& level = world.Show(kFive);
  EXPECT_TRUE(log.Contains("Level START called."));
  EXPECT_TRUE(log.Contains("Persistency.Instance.CurrentLevel: 2"));

  ASSERT_NE(level.Cross(), nullptr);
  ASSERT_NE(level.Board(), nullptr);
  EXPECT_EQ(level.Cross()->GetObject().Parent(), &level.GetObject());
  EXPECT_EQ(level.Board()->GetObject().Parent(), &level.GetObject());
  EXPECT_EQ(world.WheelLetters(), (std::vector<std::string>{"Α", "Β", "Γ", "Δ", "Ε"}));

  EXPECT_EQ(LabelOf(level.bookIcon.Get()), world.Text(StringIds::kExtraWords));
  EXPECT_EQ(LabelOf(level.coinsHolder.Get()), "500");
  EXPECT_EQ(LabelOf(level.levelsHolder.Get()),
            world.Text(StringIds::kCurrentLevel, {"<color=green><size=6>3</size></color>"}));

  ASSERT_NE(level.Notification(), nullptr);
  EXPECT_FALSE(level.Notification()->GetObject().ActiveSelf());
  const float sx = Manager::GetReferenceScale().ScaleX(), sy = Manager::GetReferenceScale().ScaleY();
  EXPECT_EQ(level.Notification()->GetTransform().LocalScale(), (eng::Vec3{sx, sy, 0}));
  EXPECT_FALSE(level._screenshotBanner->ActiveSelf());
  EXPECT_TRUE(level.bookIcon->ActiveSelf());
}

// A notch hides the top 4.5 % of the screen, 0.864 of the view's 19.2 units: the top bar moves down by
// exactly that, so its top edge meets the safe area's.
TEST(LevelScreen, NotchedScreenMovesTheTopBarDownByTheHeightItHides) {
  // Every call builds a world of its own that dies on return, so the lambda hands back plain
  // numbers and no pointers into the level. Each gap runs from the top of the view down to the
  // sprite's top edge.
  auto topGap = [](float notch) {
    LevelWorld world(leveltest::AllLevels(), {1080, 1920, notch});
    Level& level = world.Show(kFive);
    const float viewTop = world.Scene().GetCamera().ViewRect().YMax();
    auto gap = [&](eng::Object* o) { return viewTop - o->GetComponent<eng::SpriteRenderer>()->GetBounds().max().y; };
    return std::vector<float>{gap(level.bookIcon.Get()), gap(level.coinsHolder.Get()), gap(level.levelsHolder.Get())};
  };
  const std::vector<float> plain = topGap(0), notched = topGap(0.045f);
  EXPECT_NEAR(plain[0], 0, 1e-4);
  EXPECT_NEAR(plain[1], Level::HOLDER_TOP_GAP, 1e-4);
  EXPECT_NEAR(plain[2], Level::HOLDER_TOP_GAP, 1e-4);
  // All three gaps are the same here, although without a notch the two holders already hang
  // HOLDER_TOP_GAP lower than the book. That gap is not added to the notch: each item ends at
  // 0.045 * 19.2 = 0.864.
  for (float g : notched) EXPECT_NEAR(g, 0.045f * 19.2f, 1e-3);
}

TEST(LevelScreen, GridIsScaledToFitTheBandButNeverAbove07) {
  LevelWorld world;
  Level& wide = world.Show(kWide);
  eng::Object* top = world.Scene().FindObjectWithTag("top");
  eng::Object* bottom = world.Scene().FindObjectWithTag("bottom");
  // The two tagged objects mark opposite corners of the band, "top" on the left and "bottom" on
  // the right, so this difference is a positive width.
  const float bandWidth = bottom->GetTransform().Position().x - top->GetTransform().Position().x;
  const float s = wide.Cross()->GetTransform().LocalScale().x;
  EXPECT_LT(s, Level::MAX_GRID_SCALE);
  EXPECT_NEAR(wide.Cross()->GetSize().x * s, bandWidth, 1e-3) << "the wide grid fills the band's width";
  // The grid's position is its left edge, so a centred grid sits half its scaled width left of
  // zero.
  EXPECT_NEAR(wide.Cross()->GetTransform().Position().x, -bandWidth / 2, 1e-3);

  Level& small = world.Show(kThree);
  EXPECT_FLOAT_EQ(small.Cross()->GetTransform().LocalScale().x, Level::MAX_GRID_SCALE);
  // The literal 0.7 stands for the scale the line above found equal to MAX_GRID_SCALE, so a change
  // to that constant needs a change here too. A grid 4 units wide would start at -4 * 0.7 / 2 =
  // -1.4.
  EXPECT_NEAR(small.Cross()->GetTransform().Position().x, -small.Cross()->GetSize().x * 0.7f / 2, 1e-4);
}

TEST(LevelScreen, WordLengthMessages) {
  LevelWorld world;
  // CalculateLetters gives the lengths in the order the level's words first use them, while the
  // message sorts them and splits off the longest: {5, 3, 4} becomes "3, 4" and "5". A level with
  // a single length takes the other text, which has one gap to fill.
  struct Case {
    int level;
    std::vector<int> firstSeen;
    std::string message;
  };
  const Case cases[] = {
      {kThree, {3}, world.Text(StringIds::kMinWordNotification1, {"3"})},
      {kFive, {5, 3, 4}, world.Text(StringIds::kMinWordNotification0, {"3, 4", "5"})},
      {kWide, {7, 3, 6}, world.Text(StringIds::kMinWordNotification0, {"3, 6", "7"})},
  };
  for (const Case& c : cases) {
    Level& level = world.Show(c.level);
    EXPECT_EQ(level.CalculateLetters(), c.firstSeen) << "level " << c.level;
    EXPECT_EQ(level.GetMinWordLengthMessage(), c.message) << "level " << c.level;
  }
  // The cases above build their expected text through the same string table as the screen, so they
  // would agree even on a wrong sentence. This line pins the actual words once.
  EXPECT_EQ(world.Text(StringIds::kMinWordNotification0, {"3, 4", "5"}), "Οι λέξεις έχουν 3, 4 ή 5 γράμματα.");
  EXPECT_EQ(Level::WordLength("ΑΒΓ"), 3) << "Greek letters are one unit each, not two bytes";
}

TEST(LevelScreen, StripSlidesInAfterThreeSecondsGrowsAndSlidesOut) {
  LevelWorld world;
  Level& level = world.Show(kFive);
  LevelNotification& strip = *level.Notification();
  eng::Transform& rect = strip._rect->GetTransform();
  eng::Transform& text = strip._mesh->GetTransform();
  const double shownAt = world.Scene().GetTime().time;
  // Takes a moment counted from when the level was shown and runs only what is still missing on
  // the clock, so the overshoot of a frame in one step does not add up over the next. The moments
  // must be given in rising order.
  auto runTo = [&](double t) { world.Run(shownAt + t - world.Scene().GetTime().time); };

  // 2.9 and 3.1 stand on either side of the three-second delay, with room for a frame's rounding.
  runTo(2.9);
  EXPECT_FALSE(strip.GetObject().ActiveSelf());
  runTo(3.1);
  ASSERT_TRUE(strip.GetObject().ActiveSelf());
  EXPECT_EQ(strip._mesh->Text(), level.GetMinWordLengthMessage());
  EXPECT_LT(rect.Position().x, 0) << "the background comes from the left";
  EXPECT_GT(text.Position().x, 0) << "the text comes from the right";
  // By now the slide-in is over and both parts rest at the centre.
  runTo(3.75);
  EXPECT_NEAR(rect.Position().x, 0, 1e-3);
  EXPECT_NEAR(text.Position().x, 0, 1e-3);
  runTo(6.7);
  EXPECT_NEAR(strip.GetTransform().LocalScale().x, 1.1f, 1e-3);
  runTo(7.4);
  EXPECT_NEAR(rect.Position().x, strip.RectOffX(), 1e-3);
  EXPECT_NEAR(text.Position().x, strip.TextOffX(), 1e-3);
  // The right edge of the whole strip is compared with the left edge of the view, so no part of it
  // may still show.
  EXPECT_LT(strip.GetBounds().max().x, world.Scene().GetCamera().ViewRect().XMin()) << "off-screen again";
  // After its first showing the strip is parked outside the view and not switched off. A test for
  // a later showing must therefore look at positions, since ActiveSelf stays true.
  EXPECT_TRUE(strip.GetObject().ActiveSelf());
  EXPECT_NEAR(strip.GetTransform().LocalScale().x, 1.1f, 1e-3) << "the strip keeps its grown scale";
}

// The strip on the screen when the player changes the language: its words are written again in the new
// one, and it goes on sliding and growing from where it is.
TEST(LevelScreen, TheStripFollowsALanguageChangeWhileItShows) {
  LevelWorld world;
  Level& level = world.Show(kFive);
  LevelNotification& strip = *level.Notification();
  // 3.5 s falls inside the slide-in, which starts after 3 s and is over by 3.75 s, so the language
  // changes while the text is still moving.
  world.Run(3.5);
  ASSERT_TRUE(strip.GetObject().ActiveSelf());
  const std::string greek = strip._mesh->Text();
  const float x = strip._mesh->GetTransform().Position().x;
  world.GetManager().Locale()->ChangeLocale("en_US");
  world.Scene().Frame();
  ASSERT_EQ(world.GetManager().Locale()->Locale(), "en_US");
  EXPECT_NE(strip._mesh->Text(), greek);
  EXPECT_EQ(strip._mesh->Text(), world.Text(StringIds::kMinWordNotification0, {"3, 4", "5"}));
  // The text comes in from the right, so its x falls towards 0. A slide begun again would put it
  // back at a larger x than the one noted before the change.
  EXPECT_LE(strip._mesh->GetTransform().Position().x, x) << "the slide goes on, not over";
  // This brings the clock to about 4 s, past the end of the original slide, so the text must be at
  // rest in the centre.
  world.Run(0.5);
  EXPECT_NEAR(strip._mesh->GetTransform().Position().x, 0, 1e-3);
  const float textWidth = strip._mesh->GetBounds().size().x;
  EXPECT_LE(textWidth, strip.GetBounds().size().x) << "fitted to the strip in its new words";
}

TEST(LevelScreen, FourLetterLevelNeverShowsTheStrip) {
  LevelWorld world;
  Level& level = world.Show(kFour);
  // Long enough to pass the three-second mark at which the five-letter level brings its strip in.
  world.Run(4);
  world.Spell("ΑΒ");  // wrong, and of a length no word has
  world.Run(1);
  // ActiveSelf is enough here, because a strip that has never been shown has never been switched
  // on.
  EXPECT_FALSE(level.Notification()->GetObject().ActiveSelf());
}

TEST(LevelScreen, WrongWordOfAnUnusedLengthShowsTheStripAgain) {
  LevelWorld world;
  Level& level = world.Show(kFive);
  world.Run(8);  // the first showing is over
  LevelNotification& strip = *level.Notification();
  eng::Transform& rect = strip._rect->GetTransform();
  // The starting point of the test: the strip is parked off-screen, so any later move of the
  // background means a new showing.
  ASSERT_NEAR(rect.Position().x, strip.RectOffX(), 1e-3);

  world.Spell("ΓΒΑ");  // wrong, but 3 letters is a length the level has
  world.Run(0.5);
  EXPECT_NEAR(rect.Position().x, strip.RectOffX(), 1e-3) << "no new slide-in";

  world.Spell("ΑΒ");  // wrong and 2 letters long
  // A repeat showing has no three-second wait: 0.6 s after the wrong word the background is
  // already at the centre.
  world.Run(0.6);
  EXPECT_NEAR(rect.Position().x, 0, 1e-3);
}

TEST(LevelScreen, ExtraWordsShakeTheBookAndTheTenthOpensTheExtraWordsPopup) {
  LevelWorld world;
  Level& level = world.Show(kFive);
  eng::Transform& book = level.bookIcon->GetTransform();
  const eng::Vec3 base = book.LocalScale();

  eng::LogCapture log;
  // ΒΑΔ is not in the grid but is accepted as an extra word, which the store keeps in a list of
  // its own.
  ASSERT_TRUE(world.Player().Spell("ΒΑΔ"));
  bool shaken = false;
  // The shake returns to the starting scale, so a look at the end alone would miss it. The scale
  // is read after every frame, and one frame off the base is enough.
  for (int i = 0; i < 120; ++i) {
    world.Scene().Frame();
    shaken = shaken || std::fabs(book.LocalScale().x - base.x) > 1e-3f;
  }
  EXPECT_TRUE(shaken);
  world.Run(2.5);
  EXPECT_NEAR(book.LocalScale().x, base.x, 1e-4) << "the shake ends where it began";
  EXPECT_EQ(world.Store().GetExtraWords(), (std::vector<std::string>{"ΒΑΔ"}));
  // This has to be asked before the second half, which reads the same log. One extra word opens
  // nothing, so a request found later comes from the tenth.
  EXPECT_FALSE(leveltest::PopupAsked(log, *world.GetManager().PopUpManager(), PopUpManager::EXTRA_WORDS));

  // With nine stored, the next new one opens the popup instead.
  world.Store().GetExtraWords().clear();
  // The nine fillers are Ξ0 to Ξ8. ΒΑΔ was found above, but with the list emptied first it counts
  // as new again and becomes the tenth.
  for (int i = 0; i < 9; ++i) world.Store().AddExtraWordForCurrentLevel("Ξ" + std::to_string(i));
  world.Spell("ΒΑΔ");
  EXPECT_TRUE(leveltest::PopupAsked(log, *world.GetManager().PopUpManager(), PopUpManager::EXTRA_WORDS));
}

TEST(LevelScreen, TopBarButtonsOpenTheirPopupsThroughThePointer) {
  LevelWorld world;
  Level& level = world.Show(kFive);
  struct Case {
    eng::Object* item;
    std::string_view popup;
  };
  for (const Case& c : {Case{level.bookIcon.Get(), PopUpManager::EXTRA_WORDS}, Case{level.coinsHolder.Get(), PopUpManager::STORE},
                        Case{level.levelsHolder.Get(), PopUpManager::SETTINGS}}) {
    // A fresh capture for each button, so that a popup asked for by an earlier tap cannot satisfy
    // the check for this one.
    eng::LogCapture log;
    world.Tap(c.item->GetTransform().Position());
    EXPECT_TRUE(leveltest::PopupAsked(log, *world.GetManager().PopUpManager(), c.popup)) << c.popup;
    // An open popup covers the top bar: gone before the next tap.
    for (eng::Object* p : world.GetManager().PopUpManager()->Popups()) world.GetManager().PopUpManager()->ClosePopup(p);
    // A closed popup may take some frames to leave the list, so the test waits for the list to be
    // empty, for 2 seconds at most.
    ASSERT_TRUE(
        world.RunUntil([&] { return world.GetManager().PopUpManager()->Popups().empty(); }, "every popup gone", 2));
  }
}

TEST(LevelScreen, LabelsFollowTheCoinsAndTheLevel) {
  LevelWorld world;
  Level& level = world.Show(kFive);
  world.Store().AddCoins(25);
  // The store starts with 500 coins, as the start-up test shows, so 25 more make 525.
  EXPECT_EQ(LabelOf(level.coinsHolder.Get()), "525");
  eng::LogCapture log;
  world.Store().SetCurrentLevel(3);  // as when the level is cleared
  EXPECT_EQ(LabelOf(level.levelsHolder.Get()),
            world.Text(StringIds::kCurrentLevel, {"<color=green><size=6>4</size></color>"}))
      << "the next level in the same green style";
  EXPECT_TRUE(log.ContainsSubstring("LevelUpdated: 3 , Persistency.Instance.CurrentLevel: "));
  EXPECT_EQ(level.CalculateLetters(), (std::vector<int>{5, 3, 4})) << "the screen keeps to its own level";
  // Past the last level there is no level 2925 to name.
  world.Store().SetCurrentLevel(2924);
  // The label normally shows the index plus one. Here that would be 2925, so it stops at 2924, the
  // last level's number.
  EXPECT_EQ(LabelOf(level.levelsHolder.Get()),
            world.Text(StringIds::kCurrentLevel, {"<color=green><size=6>2924</size></color>"}));
}

TEST(LevelScreen, DestroyingTheScreenRemovesEverySubscription) {
  LevelWorld world;
  Persistency& store = world.Store();
  // Others may already listen to these events, so the counts are taken before the screen exists
  // and only the differences are compared.
  const int coins = store.OnCoinsUpdated.SubscriberCount(), levels = store.OnLevelUpdated.SubscriberCount();
  Level& level = world.Show(kFive);
  EXPECT_EQ(store.OnCoinsUpdated.SubscriberCount(), coins + 1);
  EXPECT_EQ(store.OnLevelUpdated.SubscriberCount(), levels + 1);
  // The Ref turns false once its object is destroyed, whereas a plain pointer would keep its old
  // value and prove nothing.
  eng::Ref<eng::Object> screen(&level.GetObject());
  world.GetManager().DisplayState(Manager::STATE_HOME);
  // The old screen is checked only after a frame has run, which gives its destruction time to take
  // effect.
  world.Scene().Frame();
  EXPECT_FALSE(screen);
  EXPECT_EQ(store.OnCoinsUpdated.SubscriberCount(), coins);
  EXPECT_EQ(store.OnLevelUpdated.SubscriberCount(), levels);
  store.AddCoins(1);  // nothing left listening may be touched
  store.SetCurrentLevel(store.CurrentLevel() + 1);
}

TEST(LevelScreen, ScreenshotBannerReplacesTheTopBarAndFitsANarrowView) {
  LevelWorld world(leveltest::AllLevels(), {720, 1920});
  Level& level = world.Show(kFive);
  eng::LogCapture log;
  level.OnScreenshotReadyEvent(false);
  EXPECT_TRUE(log.Contains("onScreenshotReadyEvent , finished? False"));
  EXPECT_TRUE(level._screenshotBanner->ActiveSelf());
  for (eng::Object* o : {level.bookIcon.Get(), level.coinsHolder.Get(), level.levelsHolder.Get()})
    EXPECT_FALSE(o->ActiveSelf());
  // The view is 7.2 wide; the banner's back is 8: it shrinks to the view less 0.5.
  const float m = 720.0f / 1920.0f * 9.6f * 2 - 0.5f;
  // With the numbers filled in: 720 / 1920 * 9.6 * 2 = 7.2, less 0.5 is 6.7, and 6.7 / 8 = 0.8375.
  EXPECT_NEAR(level._screenshotBanner->GetTransform().LocalScale().x, m / 8.0f, 1e-3);

  level.OnScreenshotReadyEvent(true);
  EXPECT_TRUE(log.Contains("onScreenshotReadyEvent , finished? True"));
  EXPECT_FALSE(level._screenshotBanner->ActiveSelf());
  for (eng::Object* o : {level.bookIcon.Get(), level.coinsHolder.Get(), level.levelsHolder.Get()})
    EXPECT_TRUE(o->ActiveSelf());
}

// Runs until the player is done or the game clock passes the limit.
void PlayToTheEnd(LevelWorld& world, int levels, double seconds) {
  AutoPlayer& player = world.Player();
  player.Play(levels, nullptr);
  // The limit uses the unscaled clock, so it still runs out if the game slows or stops its own
  // time. Callers must check Done() first, because the loop also ends when the limit passes.
  const double limit = world.Scene().GetTime().unscaledTime + seconds;
  while (!player.Done() && world.Scene().GetTime().unscaledTime < limit) world.Scene().Frame();
}

TEST(LevelScreen, ALevelCompleteOnEntryShowsItsOwnWheelUnderItsGridThenIsCleared) {
  // Stopped during the second between the last reveal and the clear: every word is saved as found.
  LevelWorld world;
  world.Store().SetCurrentLevel(kFour);
  // Words are stored for the current level, so the level has to be set before them. These two are
  // all the words of kFour.
  for (const char* w : {"ΑΒΓΔ", "ΔΑΒ"}) world.Store().AddWordForCurrentLevel(w);
  world.Restart();
  eng::LogCapture log;
  // Show without a number opens the level the store is at, which is how a restarted game would
  // come back to it.
  Level& level = world.Show();

  EXPECT_TRUE(log.Contains("Persistency.Instance.CurrentLevel: 1"));
  EXPECT_EQ(world.Store().CurrentLevel(), kFour + 1) << "cleared once the screen is built";
  // The store has already moved on to kFive, so five letters here would mean the wheel was built
  // from the new level instead of the one on the screen.
  EXPECT_EQ(world.WheelLetters(), (std::vector<std::string>{"Α", "Β", "Γ", "Δ"})) << "the wheel of the level shown";
  EXPECT_EQ(level.Cross()->Rows(), 3);
  EXPECT_EQ(level.Cross()->Columns(), 4);
  // ΑΒΓΔ fills row 0 and ΔΑΒ runs down from its last letter in column 3, so row 2 of that column
  // holds the closing Β.
  EXPECT_EQ(level.Cross()->At(2, 3)->letterContainer->GetLetter(), std::optional<std::string>("Β"));
  // Unlike the wheel and the grid, the label follows the store: index kFour + 1 = 2 is shown as 3.
  EXPECT_EQ(
      LabelOf(level.levelsHolder.Get()),
      world.Text(StringIds::kCurrentLevel, {"<color=green><size=6>" + std::to_string(kFour + 2) + "</size></color>"}));
  EXPECT_TRUE(leveltest::PopupAsked(log, *world.GetManager().PopUpManager(), PopUpManager::LEVEL_CLEARED));
  // Well past the one-second pause between a last reveal and its clear, so a second clear would
  // have moved the store on again.
  world.Run(3);
  EXPECT_EQ(world.Store().CurrentLevel(), kFour + 1) << "cleared once only";
}

TEST(LevelScreen, AutoplayGoesOnFromALevelCompleteOnEntry) {
  LevelWorld world;
  world.Store().SetCurrentLevel(kFour);
  for (const char* w : {"ΑΒΓΔ", "ΔΑΒ"}) world.Store().AddWordForCurrentLevel(w);
  world.Restart();
  world.GetManager().DisplayState(Manager::STATE_HOME);  // the test loader is no loading step
  // The level that is complete on entry counts as the first of the two, and kFive is then played
  // as the second, which leaves the store at kFive + 1.
  PlayToTheEnd(world, 2, 120);
  ASSERT_TRUE(world.Player().Done());
  EXPECT_EQ(world.Player().Status(), 0) << world.Player().Message();
  EXPECT_EQ(world.Store().CurrentLevel(), kFive + 1);
}

TEST(LevelScreen, ASaveMadeOnOtherLevelFilesNeitherClearsNorBlocksTheLevel) {
  // Level 1 of the old files had other words, as many as this one's, a wider board and a pending
  // word of its own.
  LevelWorld world;
  // This reference serves only to prepare the save. After Restart the test asks world.Store()
  // again.
  Persistency& store = world.Store();
  store.SetCurrentLevel(kFour);
  // Two words, just as many as kFour has, but neither is one of its own. A test of completeness by
  // count alone would take the level for finished.
  for (const char* w : {"ΑΒΓΔΕ", "ΑΕΔ"}) store.AddWordForCurrentLevel(w);
  // Four rows of five, every cell filled, against this level's three rows of four. Were the dump
  // restored, letters would show in row 0, which is checked below.
  store.SetBoardDump(TextGrid(4, std::vector<std::optional<std::string>>(5, std::string("Α"))));
  store.SetPendingWordLocation(WordLocation("y", "ΑΕΔ", 0, 0));
  store.SetHintedLocations({WordLocation("y", "ΕΓΒΑ", 4, 0)});
  store.SetLevelLettersFoundWithMega({"Ε"});
  world.Restart();
  eng::LogCapture log;
  Level& level = world.Show();
  // Time enough for a delayed clear to happen, so the checks below also rule out one that comes
  // after entry.
  world.Run(3);
  EXPECT_EQ(world.Store().CurrentLevel(), kFour) << "not cleared on entry";
  EXPECT_TRUE(world.Store().GetLevelWords().empty());
  EXPECT_FALSE(world.Store().PendingWordLocation());
  EXPECT_TRUE(world.Store().HintedLocations().empty());
  EXPECT_TRUE(world.Store().LevelLettersFoundWithMega().empty());
  for (int c = 0; c < 4; ++c) EXPECT_EQ(level.Cross()->At(0, c)->letterContainer->GetLetter(), std::nullopt) << c;
  EXPECT_TRUE(log.ContainsSubstring("Level 1: dropped 2 saved found words"));

  // Played through the pointer, it is finished like any other.
  world.GetManager().DisplayState(Manager::STATE_HOME);
  PlayToTheEnd(world, 1, 60);
  ASSERT_TRUE(world.Player().Done());
  EXPECT_EQ(world.Player().Status(), 0) << world.Player().Message();
  EXPECT_EQ(world.Store().CurrentLevel(), kFive);
}

TEST(LevelScreen, FoundWordsAreSavedAndARestartBringsTheBoardBack) {
  LevelWorld world;
  world.Show(kFive);
  world.Spell("ΑΒΓΔΕ");
  world.Run(1);
  EXPECT_EQ(world.Store().GetLevelWords(), (std::vector<std::string>{"ΑΒΓΔΕ"}));
  // Noted before the restart, so that the wheel can be shown to come back with the same letters in
  // the same order.
  const std::vector<std::string> letters = world.WheelLetters();

  world.Restart();
  EXPECT_EQ(world.Store().CurrentLevel(), kFive);
  EXPECT_EQ(world.Store().GetLevelWords(), (std::vector<std::string>{"ΑΒΓΔΕ"})) << "read back from the file";
  Level& level = world.Show();
  EXPECT_EQ(world.WheelLetters(), letters);
  const std::string row0[] = {"Α", "Β", "Γ", "Δ", "Ε"};
  for (int c = 0; c < 5; ++c) {
    const CrossWordLetter* slot = level.Cross()->At(0, c);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->letterContainer->GetLetter(), std::optional<std::string>(row0[c]));
  }
  // The slot below the first letter belongs to a word not found yet: only the saved word is filled
  // in again.
  EXPECT_EQ(level.Cross()->At(1, 0)->letterContainer->GetLetter(), std::nullopt);
}

// The last word moves the saved level on and opens the level-cleared screen, which pays the reward:
// a restart (a kill) before that screen's first frame must find both or neither.
TEST(LevelScreen, TheRewardIsSavedWithTheLevelItIsPaidFor) {
  leveltest::LevelWorld world;
  world.Show(2);
  const int coins = world.Store().Coins();
  world.Spell("ΑΒΓΔΕ");
  world.Spell("ΑΕΔ");
  ASSERT_TRUE(world.Player().Spell("ΕΓΒΑ"));
  // Stepping frame by frame stops at the first frame in which the saved level moves on, so the
  // restart comes before the next screen has had a frame. The guard ends the loop after 1000
  // frames if that never happens, and the next line then fails.
  for (int guard = 0; guard < 1000 && world.Store().CurrentLevel() == 2; ++guard) world.Scene().Frame();
  ASSERT_EQ(world.Store().CurrentLevel(), 3);
  world.Restart();
  EXPECT_EQ(world.Store().CurrentLevel(), 3);
  // The reward must already be in the file when the new level is, since the restart reads both
  // back from there.
  EXPECT_EQ(world.Store().Coins(), coins + 15) << "the level's reward";
}

// A newcomer's first level opens how to play over it, once: closing it and coming back, or starting
// the game again, does not bring it back; a save that starts past the first level never shows it.
TEST(LevelScreen, HowToPlayOpensOverANewcomersFirstLevelOnce) {
  // The name only has to begin with the template's name, which is what rfind with position 0
  // tests. A popup on its way out can still be in the list, so those being destroyed are passed
  // over.
  auto howToPlay = [](LevelWorld& world) -> eng::Object* {
    for (eng::Object* p : world.Scene().Service<PopUpManager>().Popups())
      if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::TUTORIAL), 0) == 0 && !p->IsDestroying()) return p;
    return nullptr;
  };
  {
    LevelWorld world(leveltest::AllLevels(), {}, 0, true);
    world.Show(0);
    world.Run(1);
    eng::Object* page = howToPlay(world);
    ASSERT_NE(page, nullptr) << "over the first level";
    eng::Transform* close = eng::SearchTransform(&page->GetTransform(), popuppaths::CLOSE_BUTTON_PATH);
    ASSERT_NE(close, nullptr);
    // The page is closed by a tap on its button, as a player would do it, and not by a call to the
    // popup manager.
    testsupport::TapCentre(world.Scene(), *close);
    world.Run(1);
    EXPECT_EQ(howToPlay(world), nullptr) << "closed by its button";

    world.GetManager().DisplayState(Manager::STATE_HOME);
    world.Scene().RunFrames(2);
    world.Show(0);
    world.Run(1);
    EXPECT_EQ(howToPlay(world), nullptr) << "back from home";
    // A restart keeps only what was saved, so this shows that the showing is remembered in the
    // save and not just in memory.
    world.Restart();
    world.Show(0);
    world.Run(1);
    EXPECT_EQ(howToPlay(world), nullptr) << "after a restart";
  }
  // Made with the same last argument as the newcomer's world, so the difference lies in the level
  // it starts from. The first world has ended with its block by now, so the two never exist
  // together.
  LevelWorld later(leveltest::AllLevels(), {}, kFour, true);
  later.Show(kFour);
  later.Run(1);
  EXPECT_EQ(howToPlay(later), nullptr) << "a save past the first level";
}

// A message is drawn above the coin rain, whichever opened first: the rain of a bonus must not hide
// what the message says (that the game could not be saved, say).
TEST(LevelScreen, AMessageIsDrawnAboveTheCoinRain) {
  LevelWorld world;
  world.Show(0);
  PopUpManager& popups = world.Scene().Service<PopUpManager>();
  // A missing popup or canvas gives -1, so a message without a canvas fails the comparisons below
  // instead of crashing the test.
  auto order = [](eng::Object* popup) {
    auto* canvas = popup ? popup->GetComponent<eng::Canvas>() : nullptr;
    return canvas ? canvas->SortingOrder() : -1;
  };
  // Both orders are needed: if the drawing order simply followed the order of opening, the message
  // would pass when opened last and fail when opened first.
  for (const bool rainFirst : {true, false}) {
    SCOPED_TRACE(rainFirst ? "rain, then the message" : "the message, then rain");
    eng::Object* rain = nullptr;
    if (rainFirst) rain = popups.CreatePopup(PopUpManager::COIN_RAIN, false);
    Notification* note = popups.CreateNotification("could not be saved", false);
    eng::Object* message = note ? &note->GetObject() : nullptr;
    if (!rainFirst) rain = popups.CreatePopup(PopUpManager::COIN_RAIN, false);
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_GT(order(message), order(rain));
    // The message must be above every other popup that is open, not only above the rain.
    for (eng::Object* p : popups.Popups()) {
      if (p != message && p != rain) {
        EXPECT_GT(order(message), order(p)) << p->Name();
      }
    }
    // Both are closed and given a second to go, so that the next round does not start with popups
    // left from this one.
    popups.ClosePopup(message);
    popups.ClosePopup(rain);
    world.Run(1);
  }
}

}  // namespace
