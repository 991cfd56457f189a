// The focus ring: Tab and Shift+Tab over the buttons on top, Enter and Space pressing the one under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/KeyboardFocus.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

void Press(eng::Scene& scene, eng::Key key, bool shift = false) {
  eng::KeyEvent e;
  e.key = key;
  e.shift = shift;
  scene.GetInput().PushKey(e);
  scene.Frame();
}

KeyboardFocus& Focus(LevelWorld& world) { return *world.Scene().FindComponent<KeyboardFocus>(); }

std::vector<std::string> Names(const std::vector<eng::Object*>& order) {
  std::vector<std::string> out;
  for (eng::Object* o : order) out.push_back(o->Name());
  return out;
}

std::vector<std::string> Levels() {
  std::vector<std::string> levels(13, leveltest::Three());
  levels.push_back(leveltest::Five());
  return levels;
}

TEST(FocusDebug, Print) {
  LevelWorld world(Levels());
  eng::Scene& scene = world.Scene();
  world.GetManager().DisplayState(Manager::STATE_HOME);
  ASSERT_TRUE(world.RunUntilHomeAtRest());
  for (auto& n : Names(Focus(world).Order())) std::cout << "home " << n << "\n";
  world.Show(13);
  world.Run(1);
  for (auto& n : Names(Focus(world).Order())) std::cout << "level " << n << "\n";
  PopUpManager& popups = *world.GetManager().PopUpManager();
  eng::Object* settings = popups.CreatePopup(PopUpManager::SETTINGS, true);
  ASSERT_TRUE(world.RunUntil([&] { return testsupport::AtRest(scene, *settings); }, "in", 3));
  for (auto& n : Names(Focus(world).Order())) std::cout << "settings " << n << "\n";
  Press(scene, eng::Key::Tab);
  std::cout << "focused " << (Focus(world).Focused() ? Focus(world).Focused()->Name() : "-") << "\n";
}

}  // namespace
