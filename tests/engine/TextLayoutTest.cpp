#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TextInternal.h"
#include "engine/TextRenderer.h"

namespace eng {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetConsole(false); }
};

TEST_F(TextLayoutTest, BoundsGrowWithTextAndWrapInANarrowerWidth) {
  TextBlock t;
  t.SetFontSize(40);
  t.SetWordWrapping(true);
  float last = 0;
  for (const char* s : {"Α", "ΑΒ", "ΑΒΓ", "ΑΒΓ ΔΕ"}) {
    t.SetText(s);
    EXPECT_GT(t.Bounds().width, last) << s;
    last = t.Bounds().width;
  }
  t.SetText("Βρείτε όλες τις λέξεις του επιπέδου");
  const Rect wide = t.Bounds();
  EXPECT_EQ(t.LineCount(), 1);
  t.SetRectSize({wide.width / 2, 0});
  const Rect narrow = t.Bounds();
  EXPECT_LE(narrow.width, wide.width / 2 + 1e-3f);
  EXPECT_GT(narrow.height, wide.height * 1.5f);
  EXPECT_GE(t.LineCount(), 2);
  // Without wrapping the width is ignored.
  t.SetWordWrapping(false);
  EXPECT_EQ(t.LineCount(), 1);
  EXPECT_FLOAT_EQ(t.Bounds().width, wide.width);
  // A line break always breaks; a bigger <size> makes a taller line.
  t.SetText("α\nβ");
  EXPECT_EQ(t.LineCount(), 2);
  t.SetText("α");
  const float h1 = t.Bounds().height;
  t.SetText("<size=80>α</size>");
  EXPECT_NEAR(t.Bounds().height, h1 * 2, h1 * 0.05f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextAboutTheOrigin) {
  TextBlock t;
  t.SetFontSize(20);
  t.SetText("ΛΕΞΗ");
  t.SetAlignment(TextAlign::Center);
  Rect b = t.Bounds();
  EXPECT_NEAR(b.Center().x, 0, 1e-3);
  EXPECT_NEAR(b.Center().y, 0, 1e-3);
  t.SetAlignment(TextAlign::TopLeft);
  b = t.Bounds();
  EXPECT_NEAR(b.XMin(), 0, 1e-3);
  EXPECT_NEAR(b.YMax(), 0, 1e-3);
  // In a box, alignment is against the box's edges (the box centred on the origin).
  t.SetRectSize({200, 100});
  t.SetAlignment(TextAlign::BottomRight);
  b = t.Bounds();
  EXPECT_NEAR(b.XMax(), 100, 1e-3);
  EXPECT_NEAR(b.YMin(), -50, 1e-3);
}

TEST_F(TextLayoutTest, WorldTextBoundsAreLocalAndScaleFree) {
  Scene scene;
  Object& o = scene.CreateObject("Label");
  auto& tr = o.AddComponent<TextRenderer>("ΟΚ", 10);
  const Bounds local = tr.TextBounds();
  o.GetTransform().SetLocalScale({2, 2, 1});
  o.GetTransform().SetLocalPosition({3, 0, 0});
  EXPECT_FLOAT_EQ(tr.TextBounds().extents.x, local.extents.x);
  EXPECT_NEAR(tr.GetBounds().extents.x, local.extents.x * 2, 1e-4);
  EXPECT_NEAR(tr.GetBounds().center.x, 3, 1e-4);
  // Font size 10 is about one world unit per line.
  EXPECT_GT(local.size().y, 0.8f);
  EXPECT_LT(local.size().y, 1.5f);
}

TEST_F(TextLayoutTest, LinksAreFoundUnderAPointAndCanBeRecoloured) {
  Scene scene;
  Object& o = scene.CreateObject("Policy");
  o.GetTransform().SetLocalPosition({1, 1, 0});
  auto& tr = o.AddComponent<TextRenderer>("Διαβάστε <link=\"https://example.org/p\">εδώ</link> τώρα", 10);
  const auto& links = tr.Links();
  ASSERT_EQ(links.size(), 1u);
  const int first = links[0].firstCharacter;
  const CharacterInfo& c = tr.Block().Character(first + 1);
  const Vec2 inLink = Vec2{1, 1} + c.rect.Center() * TextRenderer::kWorldPerTextUnit;
  EXPECT_EQ(tr.FindIntersectingLink(inLink), 0);
  const CharacterInfo& before = tr.Block().Character(0);
  EXPECT_EQ(tr.FindIntersectingLink(Vec2{1, 1} + before.rect.Center() * TextRenderer::kWorldPerTextUnit), -1);
  EXPECT_EQ(tr.FindIntersectingLink({50, 50}), -1);

  // Highlight: the link's characters draw in their own colour run, and clearing restores one run.
  tr.SetColor(Color::White());
  const size_t plainRuns = tr.Block().Runs(tr.GetColor()).size();
  const Color hover = Color::Hex(0xFF8A3D);
  for (int i = first; i < first + links[0].length; ++i) tr.SetCharacterColor(i, hover);
  EXPECT_EQ(tr.CharacterColor(first), hover);
  EXPECT_EQ(tr.CharacterColor(0), Color::White());
  bool found = false;
  for (const auto& run : tr.Block().Runs(tr.GetColor()))
    if (run.text == "εδώ") {
      found = true;
      EXPECT_EQ(run.color, hover);
    }
  EXPECT_TRUE(found);
  tr.ClearCharacterColors();
  EXPECT_EQ(tr.Block().Runs(tr.GetColor()).size(), plainRuns);
  // The runs kept from the last frame follow a new base colour.
  for (const auto& run : tr.Block().Runs(Color::Hex(0x336699))) EXPECT_EQ(run.color, Color::Hex(0x336699));
}

TEST_F(TextLayoutTest, AWordIsAsWideAsItIsShapedWhole) {
  // Characters are measured one by one with their neighbour's kerning; a word comes out as wide as
  // the font shapes it in one piece.
  const struct {
    const char* word;
    bool bold;
    float size;
  } cases[] = {
      {"ΚΟΡΒΑΝΗ", false, 36}, {"ΑΥΤΟΚΙΝΗΤΟ", true, 36}, {"ΛΥΚΟΦΩΣ", false, 10},
      {"λέξεις", false, 36},   {"«Ύψος»,", true, 20},     {"AVATAR", false, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    TextBlock t;
    t.SetFontSize(c.size);
    t.SetBold(c.bold);
    t.SetText(c.word);
    const float whole = textinternal::Width(c.word, c.bold, c.size);
    const int n = t.CharacterCount();
    EXPECT_NEAR(t.Bounds().width, whole, 0.002f * c.size * static_cast<float>(n));
    // Each box starts where the one before ends.
    for (int i = 1; i < n; ++i) EXPECT_NEAR(t.Character(i).rect.x, t.Character(i - 1).rect.XMax(), 1e-3f * c.size) << i;
  }
}

TEST_F(TextLayoutTest, LongTextsAreLaidOutWhole) {
  // A saved board cell of 100,000 letters, a locale text of megabytes: laid out in one pass.
  constexpr int kLetters = 100000;
  std::string word;
  for (int i = 0; i < kLetters; ++i) word += "Α";
  TextBlock t;
  t.SetFontSize(10);
  t.SetAlignment(TextAlign::TopLeft);
  t.SetText(word);
  ASSERT_EQ(t.CharacterCount(), kLetters);
  EXPECT_EQ(t.LineCount(), 1);
  // Every letter after the first advances the same: its width and the kerning of the pair.
  const float step = t.Character(2).rect.x - t.Character(1).rect.x;
  EXPECT_GT(step, 0);
  EXPECT_NEAR(t.Character(kLetters - 1).rect.x - t.Character(1).rect.x, step * (kLetters - 2), step * 2);

  // In a narrow box the word is split between letters, every line as full as the box allows.
  const float box = step * 10.5f;
  t.SetRectSize({box, 0});
  const int perLine = static_cast<int>(t.Character(0).rect.width <= step ? 10 : 9);
  EXPECT_NEAR(t.LineCount(), (kLetters + perLine - 1) / perLine, 1);
  EXPECT_LE(t.Bounds().width, box + 1e-3f);
  EXPECT_EQ(t.Character(kLetters - 1).line, t.LineCount() - 1);

  // Markup of the same size: unclosed tags, and links by the thousand.
  t.SetRectSize({});
  t.SetText(std::string(kLetters, '<'));
  EXPECT_EQ(t.CharacterCount(), kLetters);
  std::string links;
  for (int i = 0; i < 20000; ++i) links += "<link=a>Λ</link>";
  t.SetText(links);
  ASSERT_EQ(t.Links().size(), 20000u);
  EXPECT_EQ(t.Links().back().firstCharacter, 19999);
  EXPECT_EQ(t.CharacterCount(), 20000);
}

TEST_F(TextLayoutTest, UnchangedTextIsNotRasterisedAgain) {
  Scene scene;
  auto g = Graphics::CreateSoftware(270, 480);
  ASSERT_TRUE(g);
  g->Attach(scene);
  auto& tr = scene.CreateObject("T").AddComponent<TextRenderer>("Καλημέρα <color=red>κόσμε</color>", 10);
  scene.Frame();
  g->Draw(scene);
  const long after1 = g->GetStats().textureUploads;
  EXPECT_GE(after1, 2);
  for (int i = 0; i < 5; ++i) {
    scene.Frame();
    g->Draw(scene);
  }
  EXPECT_EQ(g->GetStats().textureUploads, after1);
  tr.SetText("Καλησπέρα");
  g->Draw(scene);
  EXPECT_EQ(g->GetStats().textureUploads, after1 + 1);
}

}  // namespace
}  // namespace eng
