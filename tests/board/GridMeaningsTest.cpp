// Meanings on the level screen, through the real pointer path and the shipped meanings file: a tap on
// a found word's cell opens its bubble, a shared cell alternates across and down, a cell of a word not
// found gives nothing, the bubble closes at any press or after 4 s, and a drag that starts on the
// wheel while it is up goes on as ever.
#include <gtest/gtest.h>

#include "board/GridMeanings.h"
#include "board/WordBubble.h"
#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "engine/UI.h"
#include "grid/LetterContainer.h"
#include "screens/LevelWords.h"
#include "services/StringIds.h"
#include "services/WordMeanings.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelJson;
using leveltest::LevelWorld;

// Level 0:   Υ . Π      ΠΟΥ across on the middle row, ΥΠΟ down the first column (they share the Π),
//            Π Ο Υ      and ΠΥ down the last column, never spelled here: the level is never cleared.
//            Ο . .
std::string Crossing() {
  return LevelJson(R"([["Υ",null,"Π"],["Π","Ο","Υ"],["Ο",null,null]])",
                   R"([{"dir":"x","word":"ΠΟΥ","start":{"x":0,"y":1}},{"dir":"y","word":"ΥΠΟ","start":{"x":0,"y":0}},)"
                   R"({"dir":"y","word":"ΠΥ","start":{"x":2,"y":0}}])",
                   R"(["ΠΟΥ","ΥΠΟ","ΠΥ"])");
}

// Level 1: a made-up word, held by no meanings file.
std::string Unknown() {
  return LevelJson(R"([["Α","Β","Γ"]])", R"([{"dir":"x","word":"ΑΒΓ","start":{"x":0,"y":0}}])", R"(["ΑΒΓ"])");
}

class GridMeaningsTest : public ::testing::Test {
 protected:
  GridMeaningsTest() : world({Crossing(), Unknown(), leveltest::Four(), leveltest::Five()}) {}

  GridMeanings& Meanings() { return *world.Shown()->GetObject().GetComponent<GridMeanings>(); }
  eng::Vec3 Cell(int row, int column) {
    const CrossWordLetter* slot = world.Shown()->Cross()->At(row, column);
    EXPECT_TRUE(slot);
    return slot ? slot->letterContainer->GetTransform().Position() : eng::Vec3{};
  }
  // The word just found shown in its cells.
  void RunUntilShown() {
    ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
  }
  // The level screen with its meanings in.
  void ShowLevel(int index) {
    world.Show(index);
    ASSERT_TRUE(
        world.RunUntil([&] { return world.Scene().Service<WordMeanings>().Ready(); }, "the meanings are in", 1));
  }
  std::string Shown() { return Meanings().ShownWord(); }
  std::string Title() { return Meanings().Bubble() ? Meanings().Bubble()->TitleText() : ""; }
  std::string Body() { return Meanings().Bubble() ? Meanings().Bubble()->BodyText() : ""; }

  LevelWorld world;
};

TEST_F(GridMeaningsTest, TapOnAFoundWordOpensItsMeaningAndNothingBeforeItIsFound) {
  eng::LogCapture cap;
  ShowLevel(0);
  EXPECT_TRUE(cap.ContainsSubstring("Meanings loaded: ")) << "the first level screen reads the file";
  // No spoiler: every cell of an unfound word, shown or not, gives nothing.
  for (auto [r, c] : {std::pair{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}) {
    world.Tap(Cell(r, c));
    EXPECT_EQ(Meanings().Bubble(), nullptr) << r << "," << c;
  }
  world.Spell("ΠΟΥ");
  RunUntilShown();
  world.Tap(Cell(1, 2));
  EXPECT_EQ(Shown(), "ΠΟΥ");
  // ΠΟΥ is both που and πού: the title names each.
  EXPECT_EQ(Title(), "πού / που");
  EXPECT_NE(Body().find(world.Scene().Service<WordMeanings>().FirstGloss("ΠΟΥ")), std::string::npos) << Body();
  EXPECT_FALSE(Body().empty());
  // The bubble sits above or below the word, inside the view.
  WordBubble* bubble = Meanings().Bubble();
  ASSERT_TRUE(bubble);
  const eng::Vec3 at = bubble->GetTransform().Position();
  const eng::Vec2 view = world.Scene().GetCamera().GetCameraSize();
  EXPECT_LE(std::abs(at.x) + bubble->Size().x / 2, view.x / 2);
  EXPECT_GT(std::abs(at.y - Cell(1, 1).y), bubble->Size().y / 2) << "the bubble does not cover the word";
  // The down words' own cells are still not found.
  for (auto [r, c] : {std::pair{0, 0}, {0, 2}, {2, 0}}) {
    world.Tap(Cell(r, c));
    EXPECT_EQ(Meanings().Bubble(), nullptr) << r << "," << c;
  }
}

TEST_F(GridMeaningsTest, SharedCellGivesTheAcrossWordThenTheDownWord) {
  ShowLevel(0);
  world.Spell("ΥΠΟ");
  world.Spell("ΠΟΥ");
  RunUntilShown();
  world.Tap(Cell(1, 0));
  EXPECT_EQ(Shown(), "ΠΟΥ");
  world.Tap(Cell(1, 0));
  EXPECT_EQ(Shown(), "ΥΠΟ");
  world.Tap(Cell(1, 0));
  EXPECT_EQ(Shown(), "ΠΟΥ");
  // A cell of one word only: that word, and a second tap there closes it.
  world.Tap(Cell(2, 0));
  EXPECT_EQ(Shown(), "ΥΠΟ");
  world.Tap(Cell(2, 0));
  EXPECT_EQ(Meanings().Bubble(), nullptr);
  // Elsewhere on the shared cell's words the alternation starts again from the across word.
  world.Tap(Cell(1, 0));
  EXPECT_EQ(Shown(), "ΠΟΥ");
}

TEST_F(GridMeaningsTest, BubbleClosesAtAnyPressOrAfterFourSeconds) {
  ShowLevel(0);
  world.Spell("ΠΟΥ");
  RunUntilShown();
  world.Tap(Cell(1, 1));
  ASSERT_EQ(Shown(), "ΠΟΥ");
  world.Run(WordBubble::CLOSE_AFTER - 0.5);
  EXPECT_EQ(Shown(), "ΠΟΥ");
  world.Run(0.6);
  EXPECT_EQ(Meanings().Bubble(), nullptr);

  world.Tap(Cell(1, 1));
  ASSERT_EQ(Shown(), "ΠΟΥ");
  world.Tap({0, 0.5f, 0});  // an empty spot, off the grid
  EXPECT_EQ(Meanings().Bubble(), nullptr);
}

TEST_F(GridMeaningsTest, DragOnTheWheelGoesOnWhileTheBubbleIsUp) {
  ShowLevel(0);
  world.Spell("ΠΟΥ");
  RunUntilShown();
  world.Tap(Cell(1, 1));
  ASSERT_NE(Meanings().Bubble(), nullptr);
  // The drag's press closes the bubble and the wheel takes the word as ever.
  world.Spell("ΥΠΟ");
  EXPECT_EQ(Meanings().Bubble(), nullptr);
  const auto& found = world.Store().GetLevelWords();
  EXPECT_NE(std::find(found.begin(), found.end(), "ΥΠΟ"), found.end());
}

TEST_F(GridMeaningsTest, WordWithNoMeaningShowsItsFormAndSaysSo) {
  ShowLevel(1);
  world.Spell("ΑΒΓ");
  world.Run(0.2);  // tapped before the level counts as cleared
  world.Tap(Cell(0, 1));
  EXPECT_EQ(Shown(), "ΑΒΓ");
  EXPECT_EQ(Title(), "ΑΒΓ");
  EXPECT_EQ(Body(), world.Text(StringIds::kMeaningNone));
}

TEST(GridMeaningsText, TitleAndBodyOfEachKindOfEntry) {
  const std::vector<WordSense> one{{"θάλασσα", "", {"sea"}}};
  const std::vector<WordSense> form{{"θάλασσες", "θάλασσα", {"sea"}}};
  const std::vector<WordSense> two{{"πότε", "", {"when"}}, {"ποτέ", "", {"never", "ever"}}};
  const std::vector<WordSense> bare{{"άβαθο", "", {}}};
  struct Case {
    const std::vector<WordSense>* senses;
    std::string title, body;
  } cases[] = {
      {&one, "θάλασσα", "sea"},
      {&form, "θάλασσες", "(θάλασσα) sea"},
      {&two, "πότε / ποτέ", "πότε: when\nποτέ: never, ever"},
      {&bare, "άβαθο", "none"},
      {nullptr, "ΧΨΩ", "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridMeanings::TitleFor("ΧΨΩ", c.senses), c.title);
    EXPECT_EQ(GridMeanings::BodyFor(c.senses, "none"), c.body);
  }
}

// The level-cleared screen lists the words of the level just cleared; a tap on one tells its meaning.
TEST_F(GridMeaningsTest, LevelClearedScreenListsTheLevelsWordsWithTheirMeaning) {
  ShowLevel(0);
  world.Spell("ΠΟΥ");
  world.Spell("ΥΠΟ");
  world.Spell("ΠΥ");
  PopUpManager& popups = *world.GetManager().PopUpManager();
  LevelWords* words = nullptr;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        for (eng::Object* p : popups.Popups())
          if (auto* w = p->GetComponentInChildren<LevelWords>(true); w && testsupport::AtRest(world.Scene(), *p))
            words = w;
        return words != nullptr;
      },
      "the level-cleared screen is up", 5));
  EXPECT_EQ(words->Words(), (std::vector<std::string>{"ΠΟΥ", "ΥΠΟ", "ΠΥ"}));
  auto tap = [&](eng::Object& element) {
    auto* rt = element.GetComponent<eng::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const eng::Vec2 p = rt->LocalToScreen(rt->GetRect().Center());
    world.Scene().GetInput().PressPointer(p);
    world.Scene().Frame();
    world.Scene().GetInput().ReleasePointer(p);
    world.Scene().Frame();
  };
  ASSERT_TRUE(words->Toggle());
  EXPECT_FALSE(words->PanelShown());
  tap(words->Toggle()->GetObject());
  ASSERT_TRUE(words->PanelShown());
  ASSERT_EQ(words->Chips().size(), 3u);
  // The first word's meaning shows at once; a tap on another word shows that one's.
  EXPECT_EQ(words->Meaning()->GetText().rfind("πού / που\n", 0), 0u) << words->Meaning()->GetText();
  tap(words->Chips()[1]->GetObject());
  if (const char* dir = std::getenv("QV_MEANINGS_SHOTS")) {
    auto graphics = eng::Graphics::CreateSoftware(1080, 1920);
    ASSERT_TRUE(graphics);
    graphics->Attach(world.Scene());
    graphics->Draw(world.Scene());
    eng::PixelImage image;
    ASSERT_TRUE(eng::Screenshot::Capture(world.Scene(), image));
    eng::Screenshot::WriteFile(std::filesystem::path(dir) / "level_words.png", eng::Screenshot::EncodePng(image));
  }
  const std::string upo = words->Meaning()->GetText();
  EXPECT_EQ(upo.rfind(world.Scene().Service<WordMeanings>().Find("ΥΠΟ")->front().accented, 0), 0u) << upo;
  EXPECT_NE(upo.find(world.Scene().Service<WordMeanings>().FirstGloss("ΥΠΟ")), std::string::npos) << upo;
  tap(words->Chips()[2]->GetObject());
  EXPECT_EQ(words->Meaning()->GetText(), "ΠΥ\n" + world.Text(StringIds::kMeaningNone));
  // The chip closes the panel again; the next-level button is never under either.
  tap(words->Toggle()->GetObject());
  EXPECT_FALSE(words->PanelShown());
}

// A word as long as the wheel allows stays on one line of its chip, shrunk to the label's width.
TEST_F(GridMeaningsTest, ALongWordKeepsToOneLineOfItsChip) {
  ShowLevel(0);
  eng::Object* chip = world.Scene().Instantiate("LevelWordsChip", {}, {}, nullptr, false);
  ASSERT_NE(chip, nullptr);
  eng::Transform* label = chip->GetTransform().Find("Label");
  ASSERT_NE(label, nullptr);
  auto* text = label->GetObject().GetComponent<eng::Text>();
  auto* rt = label->GetObject().GetComponent<eng::RectTransform>();
  ASSERT_TRUE(text && rt);
  const float size = text->FontSize();
  for (const char* word : {"ΣΑΝ", "ΑΝΗΣΥΧΟ", "ΑΝΗΣΥΧΟΙΩΣ"}) {
    SCOPED_TRACE(word);
    text->SetFontSize(size);
    LevelWords::FitOnOneLine(*text, word);
    EXPECT_EQ(text->Block().LineCount(), 1);
    EXPECT_LE(text->TextBounds().width, rt->GetRect().width + 0.5f);
  }
}

// Pictures of the bubble on each kind of screen, for eyes (QV_MEANINGS_SHOTS=DIR); the bubble must
// stay inside the view on every one.
TEST(GridMeaningsLook, BubbleStaysInTheViewOnEveryScreen) {
  struct Case {
    leveltest::ScreenDef screen;
    const char* name;
  } cases[] = {
      {{1080, 1920, 0}, "9x16"}, {{768, 1024, 0}, "3x4"}, {{1080, 2340, 0}, "9x19.5"}, {{1080, 1920, 0.045f}, "notch"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld world({Crossing(), Unknown()}, c.screen);
    world.Show(0);
    world.Spell("ΠΟΥ");
    ASSERT_TRUE(world.RunUntil([&] { return !world.Store().PendingWordLocation(); }, "the word shown", 2));
    const CrossWordLetter* slot = world.Shown()->Cross()->At(1, 2);
    ASSERT_TRUE(slot);
    world.Tap(slot->letterContainer->GetTransform().Position());
    auto* meanings = world.Shown()->GetObject().GetComponent<GridMeanings>();
    ASSERT_TRUE(meanings && meanings->Bubble());
    const WordBubble& bubble = *meanings->Bubble();
    const eng::Vec3 at = bubble.GetTransform().Position();
    const eng::Vec2 view = world.Scene().GetCamera().GetCameraSize();
    EXPECT_LE(std::abs(at.x) + bubble.Size().x / 2, view.x / 2);
    EXPECT_LE(at.y + bubble.Size().y / 2, view.y / 2);
    if (const char* dir = std::getenv("QV_MEANINGS_SHOTS")) {
      auto graphics = eng::Graphics::CreateSoftware(c.screen.width, c.screen.height);
      ASSERT_TRUE(graphics);
      graphics->Attach(world.Scene());
      graphics->Draw(world.Scene());
      eng::PixelImage image;
      ASSERT_TRUE(eng::Screenshot::Capture(world.Scene(), image));
      eng::Screenshot::WriteFile(std::filesystem::path(dir) / (std::string("bubble_") + c.name + ".png"),
                                 eng::Screenshot::EncodePng(image));
    }
  }
}

}  // namespace
