/*
 * Builds a playable scene without the game's own start-up and rebuilds it to imitate a program
 * restart. Start creates the scene, the main object and the loader, then feeds in the level texts
 * between two frames; Stop drops it all again. The levels, screen size and save folder stay with
 * the World across a restart, while the burst counter is shared by the whole process.
 */
#include "tests/grid/GridWorld.h"

#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/TextRenderer.h"
#include "support/MemoryLevels.h"

namespace gridtest {
namespace {

// File-wide because the template builder below has no World to count in; two worlds alive together
// would share it.
int burstsBuilt = 0;

// Test templates: a cell of exactly 1 x 1 world unit, a grid made of it, and a burst that lives
// long enough to be counted.
const bool registered = [] {
  eng::Templates::Register("TestCell", [](eng::Object& root) {
    auto& cell = root.AddComponent<LetterContainer>();
    eng::Object* parts[3];
    const char* names[3] = {"letterContainer", "letterContainerFill", "letterContainerOutline"};
    for (int i = 0; i < 3; ++i) {
      parts[i] = &root.GetScene().CreateObject(names[i], &root.GetTransform());
      auto& r = parts[i]->AddComponent<eng::SpriteRenderer>(eng::Sprites::White());
      r.SetDrawMode(eng::SpriteDrawMode::Sliced);
      r.SetSize({1, 1});
    }
    cell.letterContainer = parts[0];
    cell.letterContainerFill = parts[1];
    cell.letterContainerOutline = parts[2];
    cell.letterText = &root.GetScene().CreateObject("Label", &root.GetTransform()).AddComponent<eng::TextRenderer>();
  });
  eng::Templates::Register("TestCrossword",
                           [](eng::Object& root) { root.AddComponent<Crossword>().letterContainer = "TestCell"; });
  // Counts when the template is instantiated, whether or not the burst ever plays.
  eng::Templates::Register("TestBurst", [](eng::Object& root) {
    ++burstsBuilt;
    eng::ParticleSettings s;
    s.burstCount = 1;
    s.lifetime = {100, 100};
    s.playOnAwake = false;
    root.AddComponent<eng::ParticleSystem>(s);
  });
  return true;
}();

}  // namespace

World::World(std::vector<std::string> levels, eng::Vec2 screen) : levels_(std::move(levels)), screen_(screen) {
  Start();
}

World::~World() { Stop(); }

int World::BurstsCreated() const { return burstsBuilt; }

void World::Start() {
  (void)registered;
  burstsBuilt = 0;
  eng::SceneConfig config;
  config.screen.width = static_cast<int>(screen_.x);
  config.screen.height = static_cast<int>(screen_.y);
  config.screen.safeArea = {0, 0, screen_.x, screen_.y};
  scene_ = std::make_unique<eng::Scene>(config);

  // The loader takes its sources before the first frame, and the texts are delivered only after
  // it; the second frame lets the loader act on them.
  const testsupport::MemoryLevels files(levels_);

  eng::Object& main = scene_->CreateObject("Main");
  manager_ = &main.AddComponent<Manager>();
  particles_ = &main.AddComponent<ParticleManager>();
  main.AddComponent<SoundManager>();
  manager_->SetLevelLoader(std::make_shared<LevelLoader>(files.Sources()));
  scene_->Frame();
  files.Deliver();
  scene_->Frame();
  // ASSERT_NE returns from the enclosing function, so it needs a void one and cannot stand in the
  // constructor.
  ASSERT_NE(manager_->GetLevelLoader()->GetCurrentLevel(), nullptr) << "test level loaded";
}

void World::Stop() {
  scene_.reset();
  manager_ = nullptr;
  particles_ = nullptr;
}

// The old scene must be gone before the save is reopened, and the save ready before the new scene
// starts. Grids and cells obtained earlier are destroyed here, so callers create them again.
void World::Restart() {
  Stop();
  testsupport::TempSave::Restart();
  Start();
}

Crossword& World::CreateGrid(const std::string& templateName) {
  eng::Object* level = scene_->Find("Level");
  if (!level) level = &scene_->CreateObject("Level");
  eng::Object* grid = scene_->Instantiate(templateName, {}, {}, &level->GetTransform());
  return *grid->GetComponent<Crossword>();
}

}  // namespace gridtest
