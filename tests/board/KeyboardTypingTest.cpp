// Typing a word on the level screen, through the engine's input queue: the typed letters take the
// wheel's tiles as a drag would, and the word goes the way a released drag goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/KeyboardInput.h"
#include "board/SelectionDisplay.h"
#include "engine/Audio.h"
#include "services/Notification.h"
#include "tests/board/LevelWorld.h"
#include "tests/board/PointerTestKit.h"

namespace {

using leveltest::LevelJson;
using leveltest::LevelWorld;

// Four tiles, Σ Α Λ Α, the Α twice:   Σ Α Λ Α
//                                      . . . Λ
//                                      . . . Σ
std::string Sala() {
  return LevelJson(R"([["Σ","Α","Λ","Α"],[null,null,null,"Λ"],[null,null,null,"Σ"]])",
                   R"([{"dir":"x","word":"ΣΑΛΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΛΣ","start":{"x":3,"y":0}}])",
                   R"(["ΣΑΛΑ","ΑΛΣ","ΛΑΣ"])");
}

class Typing : public ::testing::Test {
 protected:
  Typing() : world_({Sala()}) { level_ = &world_.Show(0); }

  eng::Scene& Scene() { return world_.Scene(); }
  SelectionBoard& Board() { return *level_->Board(); }
  void Type(const std::string& text) {
    Scene().GetInput().PushText(text);
    Scene().Frame();
  }
  void Press(eng::Key key) {
    eng::KeyEvent e;
    e.key = key;
    Scene().GetInput().PushKey(e);
    Scene().Frame();
  }
  std::string Selected() { return Board().GetSelectedWord(); }
  BoardLetter* Tile(const std::string& letter) {
    for (const auto& t : Board().LetterInstances())
      if (t && t->Value() == letter) return t.Get();
    return nullptr;
  }
  int Locked() {
    int n = 0;
    for (const auto& t : Board().LetterInstances()) n += t && t->Locked() ? 1 : 0;
    return n;
  }
  int Snaps() {
    int n = 0;
    for (const auto& p : Scene().Service<eng::Audio>().Played()) n += p.clip == "Audio/LetterBoardSnap1" ? 1 : 0;
    return n;
  }
  std::vector<std::string>& Found() { return world_.Store().GetLevelWords(); }

  LevelWorld world_;
  Level* level_ = nullptr;
};

TEST(KeyboardLetters, GreekInEitherCaseAccentsFinalSigmaAndTheLatinKeysFoldToTheWheelsLetters) {
  struct Case {
    char32_t typed;
    const char* letter;
  } cases[] = {
      {U'Α', "Α"}, {U'α', "Α"}, {U'ά', "Α"}, {U'Ά', "Α"}, {U'ω', "Ω"}, {U'ώ', "Ω"}, {U'ς', "Σ"}, {U'σ', "Σ"},
      {U'ϊ', "Ι"}, {U'ΐ', "Ι"}, {U'Ϊ', "Ι"}, {U'ΰ', "Υ"}, {U'ϋ', "Υ"}, {U'ή', "Η"}, {U'έ', "Ε"}, {U'ό', "Ο"},
      {U'a', "Α"}, {U'B', "Β"}, {U'g', "Γ"}, {U'd', "Δ"}, {U'e', "Ε"}, {U'z', "Ζ"}, {U'h', "Η"}, {U'u', "Θ"},
      {U'i', "Ι"}, {U'k', "Κ"}, {U'l', "Λ"}, {U'm', "Μ"}, {U'n', "Ν"}, {U'j', "Ξ"}, {U'o', "Ο"}, {U'p', "Π"},
      {U'r', "Ρ"}, {U's', "Σ"}, {U'w', "Σ"}, {U't', "Τ"}, {U'y', "Υ"}, {U'f', "Φ"}, {U'x', "Χ"}, {U'c', "Ψ"},
      {U'V', "Ω"}, {U'q', ""},  {U'1', ""},  {U' ', ""},  {U';', ""},  {0x0301, ""}, {0x03A2, ""}, {U'ж', ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyboardInput::WheelLetter(c.typed), c.letter) << "U+" << std::hex << static_cast<unsigned>(c.typed);
}

TEST_F(Typing, TypedLettersTakeTilesAsADragWouldAndEnterHandsTheWordToTheGrid) {
  const int snapsBefore = Snaps();
  Type("σα");
  Type("λά");
  // The Α twice: both tiles, each once.
  EXPECT_EQ(Selected(), "ΣΑΛΑ");
  EXPECT_EQ(Locked(), 4);
  EXPECT_TRUE(Board().Typing());
  EXPECT_EQ(Snaps() - snapsBefore, 4) << "a letter sound per tile, as a drag makes";
  int lines = 0;
  for (const auto& l : Board().LineInstances()) lines += l && l->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(lines, 3);
  EXPECT_FALSE(Board().ActiveLine()->ActiveSelf()) << "no finger for the pointer line to follow";
  EXPECT_EQ(Board().LiveDisplay()->Word(), "ΣΑΛΑ");

  Press(eng::Key::Enter);
  EXPECT_EQ(Found(), (std::vector<std::string>{"ΣΑΛΑ"}));
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Locked(), 0);
  EXPECT_FALSE(Board().Typing());
  EXPECT_EQ(Board().ValidationDisplay()->GetMarkUp(), WordMarkUp::Correct);

  // Latin keys, final sigma and the extra word: all on the grid's path.
  Type("LAW");
  Press(eng::Key::Enter);
  EXPECT_EQ(world_.Store().GetExtraWords(), (std::vector<std::string>{"ΛΑΣ"}));
  Type("άλς");
  Press(eng::Key::Enter);
  EXPECT_EQ(Found(), (std::vector<std::string>{"ΣΑΛΑ", "ΑΛΣ"}));
}

TEST_F(Typing, BackspaceTakesTheLastLetterBackAndEscapeDropsTheWord) {
  Type("ΣΑΛ");
  Press(eng::Key::Backspace);
  EXPECT_EQ(Selected(), "ΣΑ");
  EXPECT_FALSE(Tile("Λ")->Locked());
  Type("Λ");
  EXPECT_EQ(Selected(), "ΣΑΛ") << "the tile taken back can be typed again";
  Press(eng::Key::Backspace);
  Press(eng::Key::Backspace);
  Press(eng::Key::Backspace);
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(Board().Typing());
  Press(eng::Key::Backspace);  // nothing left: nothing happens
  EXPECT_EQ(Selected(), "");

  Type("ΑΛΣ");
  Press(eng::Key::Escape);
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Locked(), 0);
  Press(eng::Key::Enter);  // nothing typed: nothing handed over
  Scene().RunFrames(5);
  EXPECT_TRUE(Found().empty());
  EXPECT_FALSE(Board().ValidationDisplay()->GetObject().ActiveSelf());
}

TEST_F(Typing, ALetterTheWheelCannotGiveShakesTheLabelAndSelectsNothing) {
  const int snapsBefore = Snaps();
  Type("ξ");
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(Board().Typing());
  EXPECT_TRUE(Board().RejectShake().IsActive());
  EXPECT_EQ(Board().LiveDisplay()->Word(), "Ξ") << "shown while it shakes, so the shake is seen";
  EXPECT_EQ(Board().LiveDisplay()->GetMarkUp(), WordMarkUp::Wrong);
  const eng::Vec3 rest = Board().LiveDisplay()->GetTransform().Position();
  Scene().RunSeconds(SelectionBoard::REJECT_SHAKE + 0.1);
  EXPECT_EQ(Board().LiveDisplay()->Word(), " ");
  EXPECT_EQ(Board().LiveDisplay()->GetMarkUp(), WordMarkUp::Selection);
  EXPECT_NEAR(Board().LiveDisplay()->GetTransform().Position().x, rest.x, 0.3f);

  // A third Α, when both are taken: the word stays as it was.
  Type("ΑΑ");
  Type("α");
  EXPECT_EQ(Selected(), "ΑΑ");
  EXPECT_EQ(Board().LiveDisplay()->Word(), "ΑΑ");
  EXPECT_TRUE(Board().RejectShake().IsActive());
  EXPECT_EQ(Snaps() - snapsBefore, 2);

  // Keys that are no letter are not refused: no shake.
  Scene().RunSeconds(1);
  Type("q1 ;");
  EXPECT_FALSE(Board().RejectShake().IsActive());
  EXPECT_EQ(Selected(), "ΑΑ");
}

TEST_F(Typing, APointerPressClearsATypedWordAndKeysWaitWhileThePointerDrags) {
  testkit::Pointer pointer(Scene());
  // A press on a tile ends the typed word and begins a drag there.
  Type("ΣΑ");
  pointer.Press(Tile("Λ")->GetTransform().Position());
  EXPECT_EQ(Selected(), "Λ");
  EXPECT_TRUE(Board().Dragging());
  // While it drags, keys do nothing.
  Type("α");
  Press(eng::Key::Backspace);
  Press(eng::Key::Escape);
  Press(eng::Key::Enter);
  EXPECT_EQ(Selected(), "Λ");
  EXPECT_TRUE(Board().Dragging());
  pointer.Release(Tile("Λ")->GetTransform().Position());
  EXPECT_EQ(Board().ValidationDisplay()->GetMarkUp(), WordMarkUp::Wrong) << "the dragged word, handed over";

  // A press anywhere else ends it too, handing nothing over; hovering over tiles adds nothing.
  Scene().RunSeconds(1);
  Type("ΣΑ");
  pointer.Move(Tile("Λ")->GetTransform().Position());
  EXPECT_EQ(Selected(), "ΣΑ");
  pointer.Press({-5, 0, 0});
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Locked(), 0);
  pointer.Release({-5, 0, 0});
  EXPECT_TRUE(Found().empty());
  EXPECT_FALSE(Board().ValidationDisplay()->GetObject().ActiveSelf());
}

TEST_F(Typing, KeysDoNotReachTheWheelUnderAPopup) {
  PopUpManager* popups = world_.GetManager().PopUpManager();
  ASSERT_NE(popups->CreateNotification("?", false), nullptr);
  Scene().RunFrames(2);
  Type("ΣΑ");
  EXPECT_EQ(Selected(), "");
}

}  // namespace
