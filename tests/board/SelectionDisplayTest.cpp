// The word labels above the wheel: the live word while dragging, and the verdict after release.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/SelectionDisplay.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "tests/board/WheelTestKit.h"

namespace {

using testkit::WheelTest;
using Words = std::vector<std::string>;

// Seven different letters, so looking a tile up by its value finds exactly one. Each is a string
// because a Greek capital takes two bytes in UTF-8.
const Words kSeven{"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η"};

// Shorthands that go through board, so they work only after Build and until that board is
// destroyed.
class SelectionDisplayTest : public WheelTest {
 protected:
  SelectionDisplay& Live() { return *board->LiveDisplay(); }
  SelectionDisplay& Validation() { return *board->ValidationDisplay(); }
  bool ValidationShown() { return Validation().GetObject().ActiveSelf(); }
  float BackgroundAlpha(SelectionDisplay& d) { return d.Background()->GetColor().a; }
  float ValidationScale() { return Validation().GetTransform().LocalScale().x; }
  // One word through the wheel, validated as m by the listener.
  void Play(const Words& path, WordMarkUp m) {
    // The listener reads verdict at the moment the word is dispatched, so it must be set before
    // the release. It stays in force for later drags until something replaces it.
    verdict = [m](const std::string&) { return m; };
    Drag(path);
    pointer.Release(Near(path.back()));
  }
};

TEST_F(SelectionDisplayTest, LiveLabelFollowsTheSelection) {
  Build(kSeven);
  scene.Frame();
  // The idle word is a single space, not an empty string.
  EXPECT_EQ(Live().Word(), " ");
  EXPECT_EQ(Live().Text()->Text(), " ");
  EXPECT_FLOAT_EQ(BackgroundAlpha(Live()), 0.0f);
  EXPECT_FALSE(ValidationShown());

  // The shortest selection and the longest one that uses each tile once.
  for (const Words& path : {Words{"Δ"}, kSeven}) {
    SCOPED_TRACE(path.size());
    Drag(path);
    std::string word;
    for (const auto& l : path) word += l;
    // Read before a frame runs, so the pointer moves themselves must update the word and the text.
    // The background is read after a frame.
    EXPECT_EQ(Live().Word(), word);
    EXPECT_EQ(Live().Text()->Text(), word);
    scene.Frame();
    EXPECT_FLOAT_EQ(BackgroundAlpha(Live()), 1.0f);
    // Always a quarter unit of room either side of the text.
    EXPECT_NEAR(Live().Background()->Size().x, 2 * Live().Text()->TextBounds().extents.x + 0.5f, 1e-4);
    // Guards the width check above, which a label with no text would pass at a bare 0.5.
    EXPECT_GT(Live().Text()->TextBounds().extents.x, 0.0f);
    // Just above the board's top edge.
    const float top = board->GetComponent<eng::SpriteRenderer>()->GetBounds().extents.y + testkit::kBoardPosition.y;
    EXPECT_NEAR(Live().GetTransform().Position().y, top + 0.1f, 1e-4);
    EXPECT_EQ(Validation().GetTransform().Position(), Live().GetTransform().Position());
    // No verdict is set in this test, so the listener only records words and the validation label
    // stays untouched.
    pointer.Release(outside);
    scene.Frame();
    EXPECT_EQ(Live().Word(), " ");
    EXPECT_FLOAT_EQ(BackgroundAlpha(Live()), 0.0f);
  }
}

TEST_F(SelectionDisplayTest, EachVerdictHasItsSoundAndEnding) {
  // Each verdict the label shows has a mark of its own shape beside the word, besides its colour.
  struct Case {
    WordMarkUp m;
    const char* sound;  // "" for none
    bool shownAfterHalf;
    bool shownAtEnd;
    float endScale;
    const char* sprite;
    const char* mark;  // null: none
  };
  const Case cases[] = {
      {WordMarkUp::Correct, "CorrectWord", true, false, 1.2f, "Art/Wheel/label_correct", "Art/Wheel/mark_correct"},
      {WordMarkUp::Wrong, "WrongWord", true, false, 1.0f, "Art/Wheel/label_wrong", "Art/Wheel/mark_wrong"},
      {WordMarkUp::Extra, "ExtraWord", true, false, 1.2f, "Art/Wheel/label_extra", "Art/Wheel/mark_extra"},
      {WordMarkUp::Selection, "", true, true, 1.0f, "Art/Wheel/label_selection", nullptr},
      {WordMarkUp::ALREADY_FOUND, "WrongWord", true, false, 1.0f, "Art/Wheel/label_selection",
       "Art/Wheel/mark_repeated"},
      {WordMarkUp::ALREADY_EXTRA_FOUND, "WrongWord", true, false, 1.0f, "Art/Wheel/label_selection",
       "Art/Wheel/mark_repeated"},
      {WordMarkUp::DISPLAY_EXTRA_POP, "", false, false, 1.0f, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.m));
    Build(kSeven);
    const eng::Vec3 home = Live().GetTransform().Position();
    sounds.Clear();
    Play({"Α", "Β"}, c.m);
    EXPECT_EQ(words.back(), "ΑΒ");
    EXPECT_EQ(Validation().GetMarkUp(), c.m);
    Words expected{"LetterBoardSnap1", "LetterBoardSnap1"};
    if (*c.sound) expected.push_back(c.sound);
    EXPECT_EQ(sounds.Clips(), expected);
    scene.RunSeconds(0.45);
    EXPECT_EQ(ValidationShown(), c.shownAfterHalf);
    if (c.shownAfterHalf) {
      EXPECT_EQ(Validation().Text()->Text(), "ΑΒ");
      if (c.sprite) {
        EXPECT_EQ(Validation().Background()->GetSprite()->Path(), c.sprite);
      }
      eng::SpriteRenderer* mark = Validation().Mark();
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->IsVisible(), c.mark != nullptr);
      if (c.mark) {
        EXPECT_EQ(mark->GetSprite()->Path(), c.mark);
        // Mark and word side by side inside the pill, not over each other.
        const eng::Bounds word = Validation().Text()->GetBounds(), pill = Validation().Background()->GetBounds();
        EXPECT_LE(mark->GetBounds().max().x, word.min().x + 1e-3f);
        EXPECT_GE(mark->GetBounds().min().x, pill.min().x);
        EXPECT_LE(word.max().x, pill.max().x);
      }
    }
    scene.RunSeconds(0.6);
    EXPECT_EQ(ValidationShown(), c.shownAtEnd);
    EXPECT_NEAR(ValidationScale(), c.endScale, 1e-4);
    if (!c.shownAtEnd) {
      EXPECT_EQ(Validation().Text()->Text(), "");  // hiding clears the text
    }
    // A shake ends where it started.
    EXPECT_NEAR(Validation().GetTransform().Position().x, home.x, 1e-4);
    scene.Destroy(&board->GetObject());
    sub.Disconnect();
    scene.Frame();
  }
}

// Every verdict starts from the label's own size: the second correct or extra word pops as the first did.
TEST_F(SelectionDisplayTest, EveryVerdictPopsFromTheLabelsOwnSize) {
  // One board serves all five plays here, so the 1.2 left by a correct word would carry over if a
  // verdict did not reset it.
  Build(kSeven);
  const float rest = ValidationScale();
  const std::pair<Words, WordMarkUp> plays[] = {{{"Α", "Β"}, WordMarkUp::Correct},
                                                {{"Γ", "Δ"}, WordMarkUp::Correct},
                                                {{"Ε", "Ζ"}, WordMarkUp::Wrong},
                                                {{"Α", "Γ"}, WordMarkUp::Extra},
                                                {{"Β", "Δ"}, WordMarkUp::Correct}};
  for (const auto& [path, m] : plays) {
    SCOPED_TRACE(path[0] + path[1]);
    Play(path, m);
    // No frame has run since the release, so the reset has to happen with the verdict itself, not
    // in the first animation step.
    EXPECT_NEAR(ValidationScale(), rest, 1e-4) << "starts at rest";
    float peak = 0;
    // Samples about 0.83 s at 1/60 s a frame. The peak should near 1.2 times the resting size, so
    // the 1.1 bound below leaves some margin.
    for (int i = 0; i < 50; ++i) {
      scene.Frame();
      peak = std::max(peak, ValidationScale());
    }
    if (m == WordMarkUp::Wrong)
      EXPECT_NEAR(peak, rest, 1e-4) << "a wrong word shakes, it does not grow";
    else
      EXPECT_GT(peak, rest * 1.1f) << "it grows visibly";
    scene.RunSeconds(1);
    EXPECT_FALSE(ValidationShown());
  }
}

TEST_F(SelectionDisplayTest, AWordFoundTwiceIsCorrectThenAlreadyFound) {
  Build(kSeven);
  int calls = 0;
  verdict = [&](const std::string&) { return ++calls == 1 ? WordMarkUp::Correct : WordMarkUp::ALREADY_FOUND; };
  Drag({"Α", "Β"});
  pointer.Release(Near("Β"));
  EXPECT_EQ(sounds.Count("CorrectWord"), 1);
  EXPECT_TRUE(ValidationShown());
  scene.RunSeconds(1);
  Drag({"Α", "Β"});
  pointer.Release(Near("Β"));
  EXPECT_EQ(sounds.Count("WrongWord"), 1);
  // Shown with the loop that says found before, then gone as the others go.
  scene.Frame();
  EXPECT_TRUE(ValidationShown());
  EXPECT_EQ(Validation().Mark()->GetSprite()->Path(), "Art/Wheel/mark_repeated");
  scene.RunSeconds(1);
  EXPECT_FALSE(ValidationShown());
}

TEST_F(SelectionDisplayTest, ANewVerdictIsNotHiddenByTheLastOnesAnimation) {
  Build(kSeven);
  Play({"Α", "Β"}, WordMarkUp::Correct);
  scene.RunSeconds(0.3);
  Play({"Γ", "Δ"}, WordMarkUp::Wrong);  // while the first is still growing
  scene.RunSeconds(0.5);                 // past the first one's end
  EXPECT_TRUE(ValidationShown());
  EXPECT_EQ(Validation().Text()->Text(), "ΓΔ");
  // One second after the second release, by when its own animation has hidden the label.
  scene.RunSeconds(0.5);
  EXPECT_FALSE(ValidationShown());
}

// A drag started while the last verdict still animates: the verdict ends at the press, as if its
// animation had run out, so the two labels never overlap.
TEST_F(SelectionDisplayTest, ANewDragEndsTheLastVerdictAtOnce) {
  struct Case {
    WordMarkUp m;
    float endScale;
  };
  // Just the verdicts that show the label; the other three leave nothing to cut short.
  for (const Case& c : {Case{WordMarkUp::Correct, 1.2f}, Case{WordMarkUp::Wrong, 1.0f}, Case{WordMarkUp::Extra, 1.2f},
                        Case{WordMarkUp::Selection, 1.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.m));
    Build(kSeven);
    const eng::Vec3 home = Live().GetTransform().Position();
    Play({"Α", "Β"}, c.m);
    scene.RunSeconds(0.3);
    ASSERT_TRUE(ValidationShown());
    pointer.Press(Near("Γ"));
    // Still no frame since the press, so the press itself must hide the label, clear its text and
    // set the final scale and position.
    EXPECT_FALSE(ValidationShown());
    EXPECT_EQ(Validation().Text()->Text(), "");
    EXPECT_NEAR(ValidationScale(), c.endScale, 1e-4);
    EXPECT_NEAR(Validation().GetTransform().Position().x, home.x, 1e-4);  // a shake ends where it started
    EXPECT_EQ(Live().Word(), "Γ");
    scene.RunSeconds(1);
    EXPECT_FALSE(ValidationShown());  // nothing left over shows it again
    // The verdict set by Play still applies, so this one-letter word is validated as c.m and shows
    // the label again.
    pointer.Release(Near("Γ"));
    EXPECT_TRUE(ValidationShown());
    EXPECT_EQ(Validation().Text()->Text(), "Γ");
    scene.Destroy(&board->GetObject());
    sub.Disconnect();
    scene.Frame();
  }
}

TEST_F(SelectionDisplayTest, TheValidationLabelGoesWithTheBoard) {
  Build(kSeven);
  // Taken while the board exists, because Validation() reaches the label through it.
  eng::Ref<eng::Object> validation(&Validation().GetObject());
  scene.Destroy(&board->GetObject());
  scene.Frame();
  EXPECT_EQ(validation.Get(), nullptr);
}

}  // namespace
