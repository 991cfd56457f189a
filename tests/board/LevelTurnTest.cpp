// A window resized across square mid-level switches the level screen between portrait and landscape
// as they would be at that size from the start: with a word found, a drag under way and a popup open.
// The drag goes on over the tiles where they now are, and nothing of the level's state changes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/SelectionDisplay.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/ScreenLayout.h"
#include "services/PopUpManager.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;
using leveltest::ScreenDef;

constexpr int kLevel = 2;  // leveltest::Five: a five-letter wheel with the word-length strip

// Where the level screen put everything, as one line per item.
std::string Layout(Level& level) {
  std::ostringstream out;
  out.precision(4);
  auto put = [&out](const char* what, const eng::Transform& t, float scale) {
    const eng::Vec3 p = t.Position();
    out << what << " at (" << p.x << ", " << p.y << ") scale " << scale << "\n";
  };
  for (const eng::Transform* t : {&level.Board()->GetTransform(), &level.Cross()->GetTransform(),
                                  &level.coinsHolder->GetTransform(), &level.bookIcon->GetTransform(),
                                  &level.levelsHolder->GetTransform()})
    put(t->GetObject().Name().c_str(), *t, t->LossyScale().x);
  // A chosen tile swells while it is held: its size in the layout is the one it rests at.
  for (const auto& tile : level.Board()->LetterInstances())
    put(tile->Value().c_str(), tile->GetTransform(),
        tile->GetTransform().Parent()->LossyScale().x * tile->StartingLocalScale().x);
  for (const auto& [type, button] : level.Board()->PowerDict())
    put(button->Name().c_str(), button->GetTransform(), button->GetTransform().LossyScale().x);
  // The word label's place follows the selection; its size follows the disc.
  if (const SelectionDisplay* live = level.Board()->LiveDisplay())
    out << "word label scale " << live->GetTransform().LossyScale().x << "\n";
  return out.str();
}

std::string LayoutFromTheStart(ScreenDef screen) {
  LevelWorld world({leveltest::Five()}, screen, kLevel);
  Level& level = world.Show(kLevel);
  world.Run(0.5);
  return Layout(level);
}

// What the level has saved: its found words, the board's letters, the extra words and the coins.
std::string State(Persistency& store) {
  std::ostringstream out;
  for (const std::string& w : store.GetLevelWords()) out << w << " ";
  out << "| ";
  for (const std::string& w : store.GetExtraWords()) out << w << " ";
  out << "| " << store.Coins() << " | " << (store.BoardDump() ? store.BoardDump()->size() : 0);
  if (store.BoardDump())
    for (const auto& row : *store.BoardDump())
      for (const auto& cell : row) out << (cell ? *cell : ".");
  return out.str();
}

class LevelTurn : public ::testing::Test {
 protected:
  eng::Vec2 ScreenOf(const std::string& letter) {
    for (const auto& t : world->Shown()->Board()->LetterInstances())
      if (t->Value() == letter) return world->Scene().GetCamera().WorldToScreenPoint(t->GetTransform().Position());
    ADD_FAILURE() << "no tile " << letter;
    return {};
  }
  void Turn(int w, int h) {
    world->Scene().GetCamera().SetScreen(eng::NotchedScreen(w, h, 0));
    world->Scene().RunFrames(2);
  }

  std::unique_ptr<LevelWorld> world;
};

TEST_F(LevelTurn, MidDragAndUnderAPopupTheScreenIsLaidOutAsFromTheStart) {
  const std::string portrait = LayoutFromTheStart({540, 960});
  const std::string landscape = LayoutFromTheStart({1280, 720});
  ASSERT_NE(portrait, landscape);

  world = std::make_unique<LevelWorld>(std::vector<std::string>{leveltest::Five()}, ScreenDef{540, 960}, kLevel);
  Level& level = world->Show(kLevel);
  world->Spell("ΑΕΔ");  // a grid word found
  world->Run(1.5);       // and its letters revealed
  Persistency& store = world->Store();
  const std::string before = State(store);
  ASSERT_NE(before.find("ΑΕΔ"), std::string::npos) << before;

  // A drag over Β and Α, then the window turned landscape under the finger.
  eng::Input& input = world->Scene().GetInput();
  input.PressPointer(ScreenOf("Β"));
  world->Scene().Frame();
  input.MovePointer(ScreenOf("Α"));
  world->Scene().Frame();
  ASSERT_EQ(level.Board()->GetSelectedWord(), "ΒΑ");
  Turn(1280, 720);
  EXPECT_TRUE(eng::ScreenLayout(world->Scene().GetCamera()).Landscape());
  EXPECT_EQ(Layout(level), landscape);
  EXPECT_TRUE(level.Board()->Dragging());
  EXPECT_EQ(level.Board()->GetSelectedWord(), "ΒΑ");
  EXPECT_EQ(State(store), before);

  // The drag goes on to Δ where it now is: the extra word ΒΑΔ.
  input.MovePointer(ScreenOf("Δ"));
  world->Scene().Frame();
  input.ReleasePointer(ScreenOf("Δ"));
  world->Scene().RunSeconds(1.5);
  EXPECT_NE(State(store).find("| ΒΑΔ |"), std::string::npos) << State(store);
  const std::string after = State(store);

  // With the settings open, back to portrait and to landscape again.
  PopUpManager& popups = world->Scene().Service<PopUpManager>();
  eng::Ref<eng::Object> settings(popups.CreatePopup(PopUpManager::SETTINGS, true));
  world->Run(1);
  Turn(540, 960);
  EXPECT_EQ(Layout(level), portrait);
  Turn(1280, 720);
  EXPECT_EQ(Layout(level), landscape);
  EXPECT_TRUE(settings) << "the popup stays open";
  EXPECT_EQ(State(store), after);
}

// Every shape of screen sizes the wheel's parts by its own sums (a squarer portrait one by its height):
// turned to another, the tiles, power-ups and word label take the sizes a start there gives them.
TEST_F(LevelTurn, TheWheelsPartsTakeTheSizesOfAStartAtTheNewShape) {
  const struct {
    ScreenDef from, to;
  } cases[] = {
      {{768, 1024}, {1280, 720}}, {{1280, 720}, {768, 1024}}, {{768, 1024}, {540, 960}},
      {{720, 1560}, {1024, 768}}, {{844, 390}, {720, 1560}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.width) + "x" + std::to_string(c.from.height) + " to " +
                 std::to_string(c.to.width) + "x" + std::to_string(c.to.height));
    world.reset();  // one world at a time
    const std::string fresh = LayoutFromTheStart(c.to);
    world = std::make_unique<LevelWorld>(std::vector<std::string>{leveltest::Five()}, c.from, kLevel);
    Level& level = world->Show(kLevel);
    world->Run(0.5);
    Turn(c.to.width, c.to.height);
    EXPECT_EQ(Layout(level), fresh);
  }
}

}  // namespace
