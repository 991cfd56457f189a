// The letter wheel: layout of the tiles, and selection by dragging through the real pointer path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/BoardLetter.h"
#include "board/SelectionBoard.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "tests/board/WheelTestKit.h"
#include "tests/grid/GridWorld.h"

namespace {

using testkit::WheelTest;
using Words = std::vector<std::string>;

// These are Greek capitals. Several of them look like Latin letters but are different strings, so
// a Latin A typed in a test does not compare equal to the Α used here.
const Words kThree{"Α", "Β", "Γ"};
const Words kSeven{"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η"};

// ---- layout ----

TEST(SelectionBoardSlots, TableFor3To7AndNothingElse) {
  // Just the two ends of a slot list are pinned, together with its length and the scale its slots
  // share. A change to a middle slot does not fail this table.
  struct Case {
    int len;
    float scale;
    eng::Vec3 first, last;
  };
  const Case cases[] = {
      {3, 1.0f, {0.7f, 2.15f, 0}, {2.07f, -1.43f, 0}},   {4, 1.0f, {-0.21f, 2.77f, 0}, {0.37f, -2.49f, 0}},
      {5, 1.0f, {-1.73f, 2.59f, 0}, {1.43f, 2.8f, 0}},   {6, 0.8f, {-1.19f, 2.63f, 0}, {-1.61f, -2.29f, 0}},
      {7, 0.7f, {-1.08f, 2.88f, 0}, {1.37f, 2.83f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.len);
    auto slots = SelectionBoard::GetLetterPositions(c.len);
    // The ASSERT stops the test here when the optional is empty, because the lines below
    // dereference it. The size check likewise comes before front() and back().
    ASSERT_TRUE(slots.has_value());
    ASSERT_EQ(slots->size(), static_cast<size_t>(c.len));
    for (const LetterInfo& s : *slots) EXPECT_FLOAT_EQ(s.GetScale(), c.scale);
    EXPECT_EQ(slots->front().GetPos(), c.first);
    EXPECT_EQ(slots->back().GetPos(), c.last);
  }
  // Lengths on both sides of the 3 to 7 range give an empty optional and not an empty list. The
  // board's start-up relies on telling a supported count from an unsupported one.
  for (int len : {-1, 0, 1, 2, 8, 9}) EXPECT_FALSE(SelectionBoard::GetLetterPositions(len).has_value()) << len;
}

class SelectionBoardLayout : public WheelTest {};

TEST_F(SelectionBoardLayout, TilesSitOnTheirSlotsWithTheSlotScale) {
  for (const Words& letters : {kThree, kSeven}) {
    SCOPED_TRACE(letters.size());
    // A board scaled by the level screen: the tiles keep their own size, their offsets follow the disc.
    constexpr float kDisc = 0.9f;
    // The disc is scaled by 0.9, so a slot offset shrinks with it: the first slot of three
    // letters, (0.7, 2.15), ends up (0.63, 1.935) from the board's position.
    Build(letters, true, {kDisc, kDisc, 0});
    const auto slots = SelectionBoard::GetLetterPositions(static_cast<int>(letters.size()));
    ASSERT_EQ(board->LetterInstances().size(), slots->size());
    Words shown;
    for (size_t i = 0; i < slots->size(); ++i) {
      const BoardLetter& tile = *board->LetterInstances()[i].Get();
      const eng::Vec3 want = (*slots)[i].GetPos() * kDisc + testkit::kBoardPosition;
      EXPECT_NEAR(tile.GetTransform().Position().x, want.x, 1e-4);
      EXPECT_NEAR(tile.GetTransform().Position().y, want.y, 1e-4);
      // The disc's 0.9 must not reach the tile itself: with seven letters the world scale stays
      // 0.7 and does not drop to 0.63.
      EXPECT_NEAR(tile.GetTransform().LossyScale().x, (*slots)[i].GetScale(), 1e-5);  // reference scale 1
      EXPECT_NEAR(tile.GetTransform().LossyScale().y, (*slots)[i].GetScale(), 1e-5);
      const float tilt = tile.GetTransform().RotationZ();
      // The tilt is read as signed degrees, so a small clockwise tilt has to come back as, say,
      // -5; 355 would fail the upper bound.
      EXPECT_GE(tilt, -10.0f);
      EXPECT_LE(tilt, 10.0f);
      EXPECT_FALSE(tile.Locked());
      EXPECT_FALSE(tile.SelectionEffect()->ActiveSelf());
      shown.push_back(tile.Value());
    }
    // The wheel shuffles its letters, so the two lists are compared as sorted copies. This still
    // catches a lost, doubled or foreign letter.
    std::sort(shown.begin(), shown.end());
    Words sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shown, sorted);
    // Seven line objects exist for three letters as well as for seven; the number does not follow
    // the word's possible length.
    EXPECT_EQ(board->LineInstances().size(), 7u);
    ASSERT_NE(board->ActiveLine(), nullptr);
    EXPECT_FALSE(board->ActiveLine()->ActiveSelf());
    EXPECT_EQ(ShownLines(), 0);
    // The board is taken down and a frame is run before the next Build, so that the next pass
    // measures a new board and not tiles of the last one.
    scene.Destroy(&board->GetObject());
    sub.Disconnect();
    scene.Frame();
  }
}

TEST_F(SelectionBoardLayout, HitCirclesOfTwoTilesNeverOverlap) {
  const Words all{"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η"};
  for (int n = 3; n <= 7; ++n) {
    SCOPED_TRACE(n);
    Build(Words(all.begin(), all.begin() + n));
    for (const auto& a : board->LetterInstances())
      for (const auto& b : board->LetterInstances()) {
        // A tile is at distance 0 from itself and would fail the check. The remaining pairs are
        // visited in both orders, which is harmless.
        if (a.Get() == b.Get()) continue;
        auto radius = [](const BoardLetter& t) {
          // The collider's radius is in the tile's local units, so it is multiplied by the world
          // scale before it is compared with world distances.
          return t.GetComponent<eng::CircleCollider2D>()->Radius() * t.GetTransform().LossyScale().x;
        };
        // Even with both tiles popped by a lock (+0.1 scale).
        const float popped = (radius(*a.Get()) + radius(*b.Get())) * (1 + 0.1f / a->GetTransform().LossyScale().x);
        // A lock adds 0.1 to the scale, so a radius grows by 1 + 0.1 / scale: 1.1 at scale 1,
        // about 1.143 at scale 0.7. The factor comes from the first tile but fits both, since the
        // tiles of one board share a scale. Overlapping circles would let one pointer position hit
        // two tiles.
        EXPECT_GT(eng::Vec2::Distance(a->GetTransform().Position().XY(), b->GetTransform().Position().XY()), popped);
      }
    scene.Destroy(&board->GetObject());
    sub.Disconnect();
    scene.Frame();
  }
}

TEST_F(SelectionBoardLayout, RepeatedLettersAreSeparateTiles) {
  Build({"Α", "Λ", "Α"});
  int alphas = 0;
  for (const auto& t : board->LetterInstances()) alphas += t->Value() == "Α" ? 1 : 0;
  EXPECT_EQ(alphas, 2);
  // Both can be picked: the word keeps both.
  std::vector<BoardLetter*> a;
  for (const auto& t : board->LetterInstances())
    if (t->Value() == "Α") a.push_back(t.Get());
  // Which of the two Α tiles comes first depends on the shuffle, but the word reads the same from
  // either end, so the expected ΑΛΑ holds in both cases. Selection has to go by tile and not by
  // letter, or the second Α would count as already picked.
  pointer.Press(a[0]->GetTransform().Position());
  pointer.Move(At("Λ"));
  pointer.Move(a[1]->GetTransform().Position());
  pointer.Release(a[1]->GetTransform().Position());
  EXPECT_EQ(words, (Words{"ΑΛΑ"}));
}

TEST_F(SelectionBoardLayout, TheOrderIsShuffledPerBoard) {
  // Over a few boards the letters do not always come out in the level's order.
  bool reordered = false;
  // Seven different letters have 5040 orders, so with an even shuffle eight boards in a row in the
  // level's order are next to impossible. The loop stops at the first board that differs.
  for (int i = 0; i < 8 && !reordered; ++i) {
    Build(kSeven);
    Words order;
    for (const auto& t : board->LetterInstances()) order.push_back(t->Value());
    reordered = order != kSeven;
    scene.Destroy(&board->GetObject());
    sub.Disconnect();
    scene.Frame();
  }
  EXPECT_TRUE(reordered);
}

class SelectionBoardScreens : public WheelTest {
 protected:
  SelectionBoardScreens() : WheelTest(testkit::PhoneConfig(540, 1170)) {}
};

TEST_F(SelectionBoardScreens, TileScaleFollowsTheCameraShape) {
  // 540 x 1170 is Wide: the horizontal factor applies (8.862 / 10.8 world units).
  Build(kThree);
  // The view is 19.2 units high and 19.2 * 540 / 1170 = 8.862 wide, which gives 0.8205 against the
  // reference width of 10.8. The slot scale for three letters is 1, so this factor is the whole
  // tile scale.
  const float scaleX = (540.0f / 1170.0f) * 19.2f / 10.8f;
  EXPECT_NEAR(board->LetterInstances()[0]->GetTransform().LossyScale().x, scaleX, 1e-4);
  scene.Destroy(&board->GetObject());
  scene.Frame();
  // A 3:4 screen with a taller view is Square: the vertical factor applies.
  eng::Screen s = scene.GetCamera().GetScreen();
  s.width = 720;
  s.height = 960;
  scene.GetCamera().SetScreen(s);
  // The size is half the view's height, so the view is 24 units high and 18 wide. The vertical
  // factor is 24 / 19.2 = 1.25 and the tile becomes 0.7 * 1.25 = 0.875; the horizontal factor 18 /
  // 10.8 would give 1.167, so the check tells the two apart. The camera is changed before Build so
  // that the new board starts under it.
  scene.GetCamera().SetOrthographicSize(12);
  Build(kSeven);
  EXPECT_NEAR(board->LetterInstances()[0]->GetTransform().LossyScale().x, 0.7f * 24.0f / 19.2f, 1e-4);
  // The lines always take the vertical factor.
  EXPECT_NEAR(board->ActiveLine()->GetTransform().LossyScale().x, 24.0f / 19.2f, 1e-4);
}

TEST_F(SelectionBoardLayout, LettersItCannotShowLeaveAnEmptyWheelAndALogLine) {
  // No level held (no manager, no letters given) or a letter count outside 3 to 7: the start-up logs
  // and stops, and the frame goes on.
  struct Case {
    // An empty optional means UseLetters is not called at all, while an empty list is handed over
    // as zero letters. The two take different paths and log different lines.
    std::optional<Words> letters;
    const char* log;
  } cases[] = {
      {std::nullopt, "SelectionBoard: the current level is not loaded; the wheel stays empty"},
      {Words{}, "Board size not supported: 0 letters; the wheel stays empty"},
      {Words{"Α", "Β"}, "Board size not supported: 2 letters; the wheel stays empty"},
      {Words{"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η", "Θ"}, "Board size not supported: 8 letters; the wheel stays empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // The board is instantiated directly and not through Build, because the letters have to be
    // given, or withheld, before the first frame starts it.
    eng::Object* obj = scene.Instantiate("SelectionBoard", testkit::kBoardPosition);
    auto* b = obj->GetComponent<SelectionBoard>();
    if (c.letters) b->UseLetters(*c.letters);
    // Counted before the first frame, so the comparison below shows that a refused start-up adds
    // no child objects, not even half a wheel.
    const size_t objectsBefore = obj->Children().size();
    eng::LogCapture log;
    EXPECT_NO_THROW(scene.Frame());
    // Bad data: logged with its place in the sources.
    EXPECT_TRUE(log.ContainsSubstring("board/SelectionBoard.cpp:"));
    EXPECT_TRUE(log.ContainsSubstring(std::string(": ") + c.log));
    EXPECT_TRUE(b->LetterInstances().empty());
    EXPECT_TRUE(b->LineInstances().empty());
    EXPECT_EQ(b->LiveDisplay(), nullptr);
    EXPECT_EQ(b->ValidationDisplay(), nullptr);
    EXPECT_EQ(obj->Children().size(), objectsBefore);
    // Later frames and a release of the pointer find nothing to do.
    scene.GetInput().PressPointer({10, 10});
    EXPECT_NO_THROW(scene.Frame());
    scene.GetInput().ReleasePointer({10, 10});
    EXPECT_NO_THROW(scene.Frame());
    EXPECT_EQ(b->GetSelectedWord(), "");
    scene.Destroy(obj);
    scene.EndFrame();
  }
}

// ---- locking ----

TEST_F(SelectionBoardLayout, LockingPopsTheTileOnlyOnAChange) {
  Build(kThree);
  BoardLetter& a = Tile("Α");
  // The pop is measured from the tile's own starting scale, which depends on the slot and the
  // camera, and not from 1.
  const float start = a.StartingLocalScale().x;
  a.SetLocked(false);  // already unlocked: no tween, the effect stays hidden
  EXPECT_FALSE(eng::tween::IsTweening(a.GetTransform()));
  EXPECT_FALSE(a.SelectionEffect()->ActiveSelf());
  a.SetLocked(true);
  EXPECT_TRUE(a.SelectionEffect()->ActiveSelf());
  EXPECT_TRUE(eng::tween::IsTweening(a.GetTransform()));
  // The tween must have ended by now. Otherwise the IsTweening check after the repeated
  // SetLocked(true) could not tell a leftover tween from a newly started one.
  scene.RunSeconds(0.2);
  EXPECT_NEAR(a.GetTransform().LocalScale().x, start + 0.1f, 1e-5);
  EXPECT_NEAR(a.GetTransform().LocalScale().y, start + 0.1f, 1e-5);
  // The slack of 0.001 degrees allows for rounding in a tilt that has been through a tween.
  EXPECT_GE(a.GetTransform().RotationZ(), -10.0f - 1e-3f);
  EXPECT_LE(a.GetTransform().RotationZ(), 10.0f + 1e-3f);
  a.SetLocked(true);  // same value again: only the effect's visibility is written
  EXPECT_FALSE(eng::tween::IsTweening(a.GetTransform()));
  a.SetLocked(false);
  scene.RunSeconds(0.2);
  // Unlocking returns to the starting scale and does not just subtract from the current one by
  // eye: repeated picks must leave the tile at the size it began with.
  EXPECT_NEAR(a.GetTransform().LocalScale().x, start, 1e-5);
  EXPECT_FALSE(a.SelectionEffect()->ActiveSelf());

  // A picker tile (no tweens) only shows its effect.
  BoardLetter& b = Tile("Β");
  b.SetHasTweens(false);
  b.SetLocked(true);
  EXPECT_TRUE(b.Locked());
  EXPECT_TRUE(b.SelectionEffect()->ActiveSelf());
  EXPECT_FALSE(eng::tween::IsTweening(b.GetTransform()));
}

TEST_F(SelectionBoardLayout, ATileWithoutACallbackIgnoresThePointer) {
  Build(kThree);
  BoardLetter& a = Tile("Α");
  // A tile does not lock itself when pressed; the lock comes through the callback. Without one,
  // the press leaves it unlocked and the release sends no word.
  a.RegisterCallBack(nullptr);
  pointer.Press(Near("Α"));
  pointer.Release(Near("Α"));
  EXPECT_FALSE(a.Locked());
  EXPECT_TRUE(words.empty());
}

// ---- dragging ----

class SelectionBoardDrag : public WheelTest {};

TEST_F(SelectionBoardDrag, PressAndReleaseOnOneTileGivesOneLetter) {
  Build(kThree);
  pointer.Press(Near("Β"));
  EXPECT_TRUE(board->StartTracing());
  EXPECT_EQ(LockedLetters(), (Words{"Β"}));
  pointer.Release(Near("Β"));
  EXPECT_EQ(words, (Words{"Β"}));
  // After the release both the tracing flag and the letter sequence are reset, so the next press
  // starts a new word.
  EXPECT_FALSE(board->StartTracing());
  EXPECT_TRUE(board->LetterSeq().empty());
  EXPECT_TRUE(LockedLetters().empty());
}

// A finger lifted off the last tile of a word leaves no tile tinted: none looks still selected.
TEST_F(SelectionBoardDrag, ATouchDragLeavesNoTileTintedAfterTheFingerLifts) {
  Build(kThree);
  eng::Input& input = scene.GetInput();
  // The same finger id is used from down to up, with a frame after each step, so that each step is
  // dispatched before the next one arrives.
  input.FingerDown(1, pointer.Screen(Near("Α")));
  scene.Frame();
  input.FingerMove(1, pointer.Screen(Near("Β")));
  scene.Frame();
  input.FingerMove(1, pointer.Screen(At("Β")));
  scene.Frame();
  const Button& b = Tile("Β");
  // front() on an empty list is undefined, so the test stops here if the tile has no renderers.
  ASSERT_FALSE(b.Renderers().empty());
  EXPECT_EQ(b.Renderers().front().SpriteRenderer()->GetColor(), b.HighlightColor()) << "tinted under the finger";
  input.FingerUp(1, pointer.Screen(At("Β")));
  scene.Frame();
  EXPECT_EQ(words, (Words{"ΑΒ"}));
  // The extra frames give a late hover the chance to tint a tile again after the finger has gone.
  scene.RunFrames(10);
  for (const auto& t : board->LetterInstances())
    for (const RendererColor& rc : t->Renderers())
      EXPECT_EQ(rc.SpriteRenderer()->GetColor(), rc.OriginalColor()) << t->Value() << " keeps a tint";
}

TEST_F(SelectionBoardDrag, ReleaseOutsideTheWheelDispatchesTheWordSoFar) {
  Build(kThree);
  Drag({"Γ", "Α"});
  pointer.Move(outside);
  pointer.Release(outside);
  EXPECT_EQ(words, (Words{"ΓΑ"}));
  EXPECT_TRUE(LockedLetters().empty());
  EXPECT_FALSE(board->ActiveLine()->ActiveSelf());
  EXPECT_EQ(ShownLines(), 0);
}

// Whatever the pointer did before a slow frame reaches the wheel as it happened.
TEST_F(SelectionBoardDrag, EventsWithinOneFrameAreAllPlayedInOrder) {
  struct Ev {
    char kind;  // 'p'ress, 'm'ove, 'r'elease
    const char* letter;
  };
  struct Case {
    const char* name;
    std::vector<Ev> events;
    Words words;
  };
  const Case cases[] = {
      {"tap", {{'p', "Α"}, {'r', "Α"}}, {"Α"}},
      {"drag", {{'p', "Α"}, {'m', "Β"}, {'m', "Γ"}, {'r', "Γ"}}, {"ΑΒΓ"}},
      {"two taps", {{'p', "Α"}, {'r', "Α"}, {'p', "Β"}, {'r', "Β"}}, {"Α", "Β"}},
      {"step back", {{'p', "Α"}, {'m', "Β"}, {'m', "Γ"}, {'m', "Β"}, {'r', "Β"}}, {"ΑΒ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // There is no board in the first case. Later cases remove the one before, so that its tiles
    // cannot take the pointer events meant for the new wheel.
    if (board) {
      scene.Destroy(&board->GetObject());
      scene.Frame();
    }
    Build(kThree);
    // The fixture collects words across boards, so without this a case would also see the words of
    // the cases before it.
    words.clear();
    sounds.Clear();
    eng::Input& in = scene.GetInput();
    for (const Ev& e : c.events) {
      const eng::Vec2 at = pointer.Screen(Near(e.letter));
      if (e.kind == 'p') in.PressPointer(at);
      else if (e.kind == 'm') in.MovePointer(at);
      else in.ReleasePointer(at);
    }
    // Queued events can need several frames: a tap has its press in one frame and its release in
    // the next. The limit of 20 frames ends the loop if the queue does not drain, where an open
    // loop would hang.
    for (int guard = 0; guard < 20 && in.PendingPointerEvents() > 0; ++guard) scene.Frame();
    scene.Frame();
    EXPECT_EQ(words, c.words);
    EXPECT_FALSE(board->StartTracing());
    EXPECT_TRUE(LockedLetters().empty());
  }
}

TEST_F(SelectionBoardDrag, HoveringWithoutAPressChangesNothing) {
  Build(kThree);
  for (const char* l : {"Α", "Β", "Γ", "Α"}) pointer.Move(Near(l));
  pointer.Move(outside);
  EXPECT_FALSE(board->StartTracing());
  EXPECT_TRUE(LockedLetters().empty());
  EXPECT_FALSE(board->ActiveLine()->ActiveSelf());
  // The live display holds a single space, not an empty string, while nothing is selected.
  EXPECT_EQ(board->LiveDisplay()->Word(), " ");
  EXPECT_TRUE(words.empty());
}

TEST_F(SelectionBoardDrag, StepBackTakesBackOneLetterAtATime) {
  Build(kThree);
  Drag({"Α", "Β", "Γ"});
  EXPECT_EQ(board->GetSelectedWord(), "ΑΒΓ");
  EXPECT_EQ(ShownLines(), 2);
  // One snap sounds for each letter added, and its pitch follows the length of the word at that
  // moment: 1, 2, then 3.
  EXPECT_EQ(sounds.SnapPitches(),
            (std::vector<float>{SoundManager::LetterPitch(1), SoundManager::LetterPitch(2), SoundManager::LetterPitch(3)}));
  // Moving onto the last tile but one drops the last letter: ΑΒΓ becomes ΑΒ here, and moving on to
  // Α leaves Α.
  pointer.Move(Near("Β"));
  EXPECT_EQ(board->GetSelectedWord(), "ΑΒ");
  EXPECT_FALSE(Tile("Γ").Locked());
  EXPECT_EQ(board->LastInstanceLetter(), &Tile("Β"));
  // The line at index i joins letter i to letter i + 1, so a word of n letters shows n - 1 lines.
  // With ΑΒ left, index 0 stays and index 1 is hidden.
  EXPECT_TRUE(board->LineInstances()[0]->ActiveSelf());
  EXPECT_FALSE(board->LineInstances()[1]->ActiveSelf());  // C's line is gone
  // Resting on B takes nothing more back.
  scene.RunFrames(5);
  EXPECT_EQ(board->GetSelectedWord(), "ΑΒ");
  pointer.Move(Near("Α"));
  EXPECT_EQ(board->GetSelectedWord(), "Α");
  EXPECT_EQ(ShownLines(), 0);
  EXPECT_EQ(sounds.SnapPitches().size(), 3u);  // stepping back is silent
  pointer.Release(Near("Α"));
  EXPECT_EQ(words, (Words{"Α"}));
}

TEST_F(SelectionBoardDrag, TouchingAnEarlierTileChangesNothing) {
  Build(kThree);
  Drag({"Α", "Β", "Γ"});
  // Α is two steps back from Γ, not one, so this is no step back. It is also locked already, so it
  // is not added a second time.
  pointer.Move(Near("Α"));
  scene.RunFrames(3);
  EXPECT_EQ(board->GetSelectedWord(), "ΑΒΓ");
  EXPECT_EQ(LockedLetters().size(), 3u);
  EXPECT_EQ(ShownLines(), 2);
  EXPECT_EQ(board->LastInstanceLetter(), &Tile("Γ"));
}

TEST_F(SelectionBoardDrag, ASecondPressDuringADragIsIgnored) {
  Build(kSeven);
  Drag({"Α", "Β"});
  // Another press lands on a free tile while the drag goes on: that frame's "mousedown" is ignored.
  pointer.Press(Near("Ε"));
  EXPECT_EQ(board->GetSelectedWord(), "ΑΒ");
  EXPECT_FALSE(Tile("Ε").Locked());
  // Α is the tile before the last, so a move onto it would take Β back. A press there gives
  // "mousedown" instead, and the word stays ΑΒ up to the release.
  pointer.Press(Near("Α"));
  EXPECT_EQ(board->GetSelectedWord(), "ΑΒ");
  pointer.Release(Near("Α"));
  EXPECT_EQ(words, (Words{"ΑΒ"}));
}

TEST_F(SelectionBoardDrag, NobodyListeningMeansNoDispatch) {
  Build(kThree, /*listen*/ false);
  Drag({"Α", "Β"});
  pointer.Release(Near("Β"));
  // With no listener the validation display stays hidden, but the selection is still cleared, so
  // the wheel is ready for the next drag.
  EXPECT_FALSE(board->ValidationDisplay()->GetObject().ActiveSelf());
  EXPECT_TRUE(board->LetterSeq().empty());
  EXPECT_TRUE(LockedLetters().empty());
}

TEST_F(SelectionBoardDrag, TilesAreUnlockedBeforeTheWordGoesOut) {
  Build(kThree);
  Words seenLocked;
  eng::ScopedConnection c = board->OnWordSelected.Add([&](const std::string&) {
    // The locked letters are recorded inside the handler, because once Release returns the tiles
    // are unlocked whichever order was used.
    seenLocked = LockedLetters();
    EXPECT_EQ(board->GetSelectedWord(), "ΒΓ");
    // The validation display is already visible with the word when listeners are called, so a
    // handler can rely on it.
    EXPECT_TRUE(board->ValidationDisplay()->GetObject().ActiveSelf());
    EXPECT_EQ(board->ValidationDisplay()->Word(), "ΒΓ");
  });
  Drag({"Β", "Γ"});
  pointer.Release(Near("Γ"));
  EXPECT_TRUE(seenLocked.empty());  // tiles are unlocked before the word goes out...
  EXPECT_EQ(words, (Words{"ΒΓ"}));  // ...but the word is still the selection's
}

TEST_F(SelectionBoardDrag, LinesJoinTheTilesAndFollowThePointer) {
  Build(kThree);
  Drag({"Α", "Β"});
  const eng::Vec3 a = At("Α"), b = At("Β");
  eng::Object& line = *board->LineInstances()[0].Get();
  EXPECT_NEAR(line.GetTransform().Position().x, b.x, 1e-4);
  EXPECT_NEAR(line.GetTransform().Position().y, b.y, 1e-4);
  // The line sits on the newer tile and points back at the older one, so the angle is taken from Β
  // to Α. Swapping the operands would turn it by 180 degrees.
  const float toA = std::atan2(a.y - b.y, a.x - b.x) * eng::kRad2Deg;
  EXPECT_NEAR(line.GetTransform().RotationZ(), toA, 1e-3);
  auto* sprite = line.GetComponent<eng::SpriteRenderer>();
  // The length is held by the sprite's size and not by the object's scale. Size times world scale
  // gives world units, so a size of 2 at scale 1.25 spans 2.5.
  EXPECT_NEAR(sprite->Size().x * line.GetTransform().LossyScale().x, eng::Vec2::Distance(a.XY(), b.XY()), 1e-4);
  EXPECT_EQ(sprite->DrawMode(), eng::SpriteDrawMode::Sliced);

  // The pointer line starts at the last tile and reaches the pointer.
  const eng::Vec3 p{1.0f, -3.0f, 0};
  pointer.Move(p);
  eng::Object& active = *board->ActiveLine();
  const eng::Vec3 from = active.GetTransform().Position();
  EXPECT_NEAR(from.x, b.x, 1e-4);
  EXPECT_NEAR(from.y, b.y, 1e-4);
  // The expected point is taken through screen coordinates and back, the way the input travels, so
  // any loss in that conversion affects both sides of the comparison.
  const eng::Vec3 pw = scene.GetCamera().ScreenToWorldPoint(pointer.Screen(p));
  EXPECT_NEAR(active.GetTransform().RotationZ(), std::atan2(pw.y - b.y, pw.x - b.x) * eng::kRad2Deg, 1e-3);
  EXPECT_NEAR(active.GetComponent<eng::SpriteRenderer>()->Size().x * active.GetTransform().LossyScale().x,
              eng::Vec2::Distance(pw.XY(), b.XY()), 1e-3);
}

TEST_F(SelectionBoardDrag, ALongDragOverEveryTile) {
  Build(kSeven);
  Drag({"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η"});
  EXPECT_EQ(ShownLines(), 6);
  // Seven letters need six joins, so the seventh line object stays hidden even for the longest
  // word.
  EXPECT_FALSE(board->LineInstances()[6]->ActiveSelf());
  pointer.Release(Near("Η"));
  EXPECT_EQ(words, (Words{"ΑΒΓΔΕΖΗ"}));
}

}  // namespace

namespace {

// In the game the letters come from the current level through the game manager's loader.
TEST(SelectionBoardLevel, TheWheelShowsTheCurrentLevelsLetters) {
  gridtest::World world({gridtest::Seven()}, {540, 960});
  // UseLetters is not called here, so the letters can come only from the level held by the world.
  eng::Object* obj = world.Scene().Instantiate("SelectionBoard", testkit::kBoardPosition);
  world.Scene().Frame();
  auto* board = obj->GetComponent<SelectionBoard>();
  Words shown;
  for (const auto& t : board->LetterInstances()) shown.push_back(t->Value());
  Words want = world.CurrentLevelInfo().AllLetters();
  // Without this check an empty level and an empty wheel would compare equal and the test would
  // pass on nothing.
  ASSERT_EQ(want.size(), 7u);
  std::sort(shown.begin(), shown.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(shown, want);
}

}  // namespace
