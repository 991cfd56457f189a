// Larger letters: the settings' row makes the wheel's and the grid's letters, the word label and the popup
// texts larger from the next frame, with nothing of the level changing, and every layout still fits, in
// the tall, the square, the long and the landscape shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardLetter.h"
#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "board/SelectionDisplay.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "grid/Crossword.h"
#include "services/Accessibility.h"
#include "services/LargerText.h"
#include "services/PopUpManager.h"
#include "services/SettingsPaths.h"
#include "support/PopupLook.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

// Takes the first letter whose reference is still alive. One is enough, since the caller compares
// that letter only with its own earlier size. Null means the board has no live letter, and the
// caller asserts on it.
eng::TextRenderer* WheelLetter(Level& level) {
  for (const auto& ref : level.Board()->LetterInstances())
    if (BoardLetter* b = ref.Get()) return b->LetterText();
  return nullptr;
}

// Reads the cell in the first row and column, which the caller has filled by validating a word. A
// missing slot or container gives null instead of a crash, so the caller's assertion reports it.
eng::TextRenderer* GridLetter(Level& level) {
  const CrossWordLetter* slot = level.Cross()->At(0, 0);
  return slot && slot->letterContainer ? slot->letterContainer->letterText.Get() : nullptr;
}

// Joins the row's path with "/Label" and searches below the popup. Null comes back both when the
// path leads nowhere and when the object found has no text component.
eng::Text* RowLabel(eng::Object& popup, const char* row) {
  eng::Transform* t = eng::SearchTransform(&popup.GetTransform(), (std::string(row) + "/Label").c_str());
  return t ? t->GetObject().GetComponent<eng::Text>() : nullptr;
}

TEST(LargerLettersTest, TheRowAppliesAtOnceAndLeavesTheLevelAsItWas) {
  LevelWorld world;
  world.Store().SetReduceMotion(true);
  Level& level = world.Show(2);
  world.Run(1);
  // The word is entered before any snapshot is taken, so its effects on the grid and the store
  // belong to the baseline and can't be mistaken for a change made by the switch.
  level.Cross()->ValidateWord("ΑΒΓΔΕ", true);
  world.Run(1);
  eng::TextRenderer* wheel = WheelLetter(level);
  eng::TextRenderer* grid = GridLetter(level);
  ASSERT_TRUE(wheel && grid);
  // Both sizes are read with the setting still off and stay the reference for both passes.
  // Switching off must therefore bring back the starting size, not merely something smaller. The
  // text pointers are kept too, so the letters have to be resized in place, not built anew.
  const float wheelSize = wheel->FontSize(), gridSize = grid->FontSize();
  const auto words = world.Store().GetLevelWords();
  const auto board = world.Store().BoardDump();
  const int current = world.Store().CurrentLevel();

  eng::Object* settings = world.Scene().Service<PopUpManager>().CreatePopup(PopUpManager::SETTINGS, true);
  ASSERT_NE(settings, nullptr);
  world.Run(1);
  // The label measured belongs to another row than the one tapped, so the test sees the change
  // reach the rest of the popup.
  eng::Text* row = RowLabel(*settings, settingspaths::HOW_TO_PLAY_PATH);
  ASSERT_NE(row, nullptr);
  const float rowSize = row->FontSize();
  eng::Transform* toggle = eng::SearchTransform(&settings->GetTransform(), settingspaths::LARGER_LETTERS_PATH);
  ASSERT_NE(toggle, nullptr);

  // The order matters: each tap flips the setting, which starts off, so the first pass expects on
  // and the second off.
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "switched on" : "switched off");
    testsupport::TapCentre(world.Scene(), *toggle);  // the release's frame is the one it is pressed in
    // A single frame is run between the tap and the checks; a size that caught up one frame later
    // would fail.
    world.Scene().Frame();
    const float k = on ? accessibility::kLargerLettersScale : 1.0f;
    EXPECT_FLOAT_EQ(wheel->FontSize(), wheelSize * k);
    EXPECT_FLOAT_EQ(grid->FontSize(), gridSize * k);
    EXPECT_FLOAT_EQ(row->FontSize(), rowSize * k) << "a row's text that fits grows by the whole factor";
    EXPECT_EQ(world.Store().LargerLetters(), on);
    EXPECT_EQ(world.Store().GetLevelWords(), words);
    EXPECT_EQ(world.Store().BoardDump(), board);
    EXPECT_EQ(world.Store().CurrentLevel(), current);
    EXPECT_EQ(world.GetManager().LevelObject(), &level.GetObject()) << "the same level screen, laid out again";
  }
}

struct Shape {
  const char* name;
  int width, height;
};

// Each TEST_P below runs once for every shape in the list at the end, so two tests and five shapes
// make ten runs.
class LargerLettersFit : public ::testing::TestWithParam<Shape> {};

// Each popup over a level: its panel on the screen and every text it made larger inside its box; the
// level's letters inside their tiles and cells, and the word label's word and mark inside its pill.
TEST_P(LargerLettersFit, EveryPopupAndTheLevelStillFit) {
  const Shape& shape = GetParam();
  LevelWorld world(leveltest::AllLevels(), leveltest::ScreenDef{shape.width, shape.height});
  // Set before the level is shown, so the layouts are built with larger letters from the start,
  // where the test above switches them under a level already on the screen.
  world.Store().SetLargerLetters(true);
  world.Store().SetReduceMotion(true);
  Level& level = world.Show(2);
  world.Run(1);
  level.Cross()->ValidateWord("ΑΒΓΔΕ", true);
  world.Run(1);

  for (const auto& ref : level.Board()->LetterInstances()) {
    BoardLetter* b = ref.Get();
    ASSERT_NE(b, nullptr);
    const eng::Bounds letter = b->LetterText()->GetBounds();
    const eng::Bounds tile = b->GetObject().GetTransform().Find("Tile")->GetObject().GetComponent<eng::SpriteRenderer>()->GetBounds();
    // A text's box is its line's, taller than a capital: the letter's width, and the line inside the tile.
    EXPECT_LE(letter.size().x, tile.size().x * 0.8f) << b->LetterText()->Text();
    EXPECT_LE(letter.size().y, tile.size().y) << b->LetterText()->Text();
  }
  // The word validated above has five letters, so columns 0 to 4 of the first row are the filled
  // ones.
  for (int c = 0; c < 5; ++c) {
    const CrossWordLetter* slot = level.Cross()->At(0, c);
    ASSERT_TRUE(slot && slot->letterContainer);
    const eng::Vec2 cell = slot->letterContainer->GetSize();
    const eng::Bounds letter = slot->letterContainer->letterText->GetBounds();
    EXPECT_LE(letter.size().x, cell.x * 0.9f) << c;
    EXPECT_LE(letter.size().y, cell.y * 1.1f) << c;
  }
  SelectionDisplay* label = level.Board()->ValidationDisplay();
  label->GetObject().SetActive(true);
  label->DisplayWord(std::string("ΑΒΓΔΕ"));
  label->MarkUp(WordMarkUp::Correct);
  world.Scene().RunFrames(2);
  const eng::Bounds pill = label->Background()->GetBounds();
  // Sideways both edges are compared, so a part pushed out of the pill at either end is caught;
  // vertically only the height is compared, not the position.
  for (const eng::Bounds& part : {label->Text()->GetBounds(), label->Mark()->GetBounds()}) {
    EXPECT_GE(part.min().x, pill.min().x - 1e-3f);
    EXPECT_LE(part.max().x, pill.max().x + 1e-3f);
    EXPECT_LE(part.size().y, pill.size().y);
  }
  label->GetObject().SetActive(false);

  const eng::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  PopUpManager& popups = world.Scene().Service<PopUpManager>();
  for (std::string_view name :
       {PopUpManager::SETTINGS, PopUpManager::LANGUAGE_SELECTION, PopUpManager::TUTORIAL, PopUpManager::DAILY_BONUS,
        PopUpManager::GDPR, PopUpManager::STORE, PopUpManager::EXTRA_WORDS, PopUpManager::NOTIFICATION,
        PopUpManager::LEVEL_CLEARED}) {
    SCOPED_TRACE(std::string(name));
    eng::Object* popup = popups.CreatePopup(name, true);
    ASSERT_NE(popup, nullptr);
    // The reference turns null once the popup is destroyed, which the raw pointer can't tell. It
    // shows that the popup is still there to be measured, and later that closing it has finished.
    const eng::Ref<eng::Object> kept(popup);
    world.Run(name == PopUpManager::LEVEL_CLEARED ? 6 : 1);
    ASSERT_NE(kept.Get(), nullptr);
    if (eng::Transform* main = popup->GetTransform().Find("MainContainer")) {
      const eng::Rect r = testsupport::ScreenRect(*main);
      EXPECT_GE(r.x, screen.x - 1);
      EXPECT_GE(r.y, screen.y - 1);
      EXPECT_LE(r.x + r.width, screen.width + 1);
      EXPECT_LE(r.y + r.height, screen.height + 1);
    }
    // Counts the texts really measured. Without it a popup where nothing grew would skip every
    // text and pass.
    int grown = 0;
    for (eng::Text* t : popup->GetComponentsInChildren<eng::Text>()) {
      // The component is required before hidden texts are skipped, so every text the search
      // returns must carry one, shown or not.
      auto* larger = t->GetObject().GetComponent<LargerText>();
      ASSERT_NE(larger, nullptr) << t->GetText();
      if (!t->IsActiveAndEnabled() || t->FontSize() <= larger->BaseSize() + 1e-3f) continue;
      ++grown;
      const eng::Rect box = t->GetRectTransform()->GetRect(), drawn = t->TextBounds();
      EXPECT_LE(drawn.width, box.width + 0.5f) << t->GetText();
      EXPECT_LE(drawn.height, box.height + 0.5f) << t->GetText();
    }
    EXPECT_GT(grown, 0) << "some text of it is larger";
    popups.ClosePopup(popup);
    // The next popup is created only after this one is gone, so each is measured without the one
    // before it.
    ASSERT_TRUE(world.RunUntil([&] { return kept.Get() == nullptr; }, "closed", 2));
  }
}

// The top bar's labels (coins, book, level) grow with larger letters and shrink back, each still on the
// screen, the coins and the level inside their holders, the book's clear of both.
TEST_P(LargerLettersFit, TheTopBarLabelsGrowAndStillFit) {
  const Shape& shape = GetParam();
  LevelWorld world(leveltest::AllLevels(), leveltest::ScreenDef{shape.width, shape.height});
  world.Store().SetReduceMotion(true);
  Level& level = world.Show(2);
  world.Run(1);
  // The index is shared by all the arrays and lambdas below: 0 is the coins, 1 the book, 2 the
  // level.
  eng::Object* holders[3] = {level.coinsHolder.Get(), level.bookIcon.Get(), level.levelsHolder.Get()};
  const char* names[3] = {"coins", "book", "level"};
  auto label = [&](int i) {
    return holders[i]->GetTransform().Find("Label")->GetObject().GetComponent<eng::TextRenderer>();
  };
  auto art = [&](int i) { return holders[i]->GetComponent<eng::SpriteRenderer>()->GetBounds(); };
  // Heights with the setting off, the divisor for both passes: a label that was 0.5 high and is
  // now 0.6 has grown by 1.2.
  float offHeight[3];
  for (int i = 0; i < 3; ++i) offHeight[i] = label(i)->GetBounds().size().y;

  const eng::Camera& camera = world.Scene().GetCamera();
  // The view is the full width and height around the camera's position, hence the halves below: a
  // view 10 wide with the camera at x = 0 reaches from -5 to 5.
  const eng::Vec2 view = camera.GetCameraSize();
  const eng::Vec3 at = camera.Position();
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    world.Store().SetLargerLetters(on);
    world.Run(1);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      const eng::Bounds b = label(i)->GetBounds();
      const float grown = b.size().y / offHeight[i];
      if (!on) EXPECT_NEAR(grown, 1.0f, 0.02f) << label(i)->Text();
      // The level's label is fitted to its holder's height, so it grows only as far as that lets it.
      else if (i == 2) EXPECT_GT(grown, 1.1f) << label(i)->Text();
      else EXPECT_NEAR(grown, accessibility::kLargerLettersScale, 0.02f) << label(i)->Text();
      EXPECT_GE(b.min().x, at.x - view.x / 2 - 1e-3f);
      EXPECT_LE(b.max().x, at.x + view.x / 2 + 1e-3f);
      EXPECT_LE(b.max().y, at.y + view.y / 2 + 1e-3f);
      // The book's label isn't held to its icon's width; it is compared with its neighbours after
      // the loop instead.
      if (i != 1) {
        EXPECT_GE(b.min().x, art(i).min().x - 1e-3f);
        EXPECT_LE(b.max().x, art(i).max().x + 1e-3f);
        EXPECT_LE(b.size().y, art(i).size().y);
      }
    }
    // Compared with the art of the two holders, not their labels, and in both passes, so the gap
    // must hold at either size.
    const eng::Bounds book = label(1)->GetBounds();
    EXPECT_GE(book.min().x, art(0).max().x) << "the book's label clear of the coins";
    EXPECT_LE(book.max().x, art(2).min().x) << "the book's label clear of the level";
  }
}

// The shape's name becomes the end of the test's name, so a new one must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, LargerLettersFit,
                         ::testing::Values(Shape{"Tall_9x16", 540, 960}, Shape{"Square_3x4", 1080, 1440},
                                           Shape{"Long_9x19_5", 1080, 2340}, Shape{"Landscape_16x9", 1280, 720},
                                           Shape{"Landscape_Phone", 844, 390}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
