// A grid cell, the bursts of revealed letters and the title's letter block.
#include "grid/LetterContainer.h"

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "grid/LetterBlockScript.h"
#include "grid/ParticleManager.h"
#include "tests/grid/GridWorld.h"

namespace gridtest {
namespace {

// The count runs over all that the audio service has played so far in this scene, so a caller
// takes it before and after a step and compares.
int LetterSounds(eng::Scene& scene) {
  int n = 0;
  for (const auto& p : scene.Service<eng::Audio>().Played()) n += p.clip == "Audio/LetterDisplay";
  return n;
}

LetterContainer& NewCell(World& world, eng::Vec3 at) {
  eng::Object* o = world.Scene().Instantiate("LetterContainer", at);
  return *o->GetComponent<LetterContainer>();
}

TEST(LetterContainer, StartsAsAnEmptyTile) {
  World world({ThreeByFive()});
  LetterContainer& cell = NewCell(world, {});
  EXPECT_FALSE(cell.GetLetter());
  EXPECT_TRUE(cell.BaseRenderer()->Enabled());
  EXPECT_FALSE(cell.FillRenderer()->Enabled());
  EXPECT_FALSE(cell.OutlineRenderer()->Enabled());
  EXPECT_EQ(cell.letterText->Text(), "");
  EXPECT_NEAR(cell.GetSize().x, 1.28f, 1e-4);
  EXPECT_NEAR(cell.GetSize().y, 1.28f, 1e-4);
}

// The four cases are every mix of the two flags: a burst needs the particle flag set and no shake.
// Each case builds its own World, so bursts and sounds of one case cannot count in the next.
TEST(LetterContainer, ShowingALetterBurstsOrShakes) {
  struct Case {
    const char* name;
    bool hasParticle;
    bool shake;
    int bursts;
  };
  const Case cases[] = {
      {"new letter", true, false, 1},
      {"restored letter", false, false, 0},
      {"found word again", true, true, 0},
      {"restored, found again", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world({ThreeByFive()});
    // Chosen before any letter is shown, because the burst count is checked right after SetLetter
    // with no frame run in between.
    world.Particles().letterFound = "TestBurst";
    LetterContainer& cell = NewCell(world, {2, -3, 0});
    cell.SetHasParticle(c.hasParticle);
    const int sounds = LetterSounds(world.Scene());

    cell.SetLetter("Ω", c.shake);
    EXPECT_EQ(cell.GetLetter(), "Ω");
    EXPECT_EQ(cell.letterText->Text(), "Ω");
    EXPECT_TRUE(cell.FillRenderer()->Enabled());
    EXPECT_TRUE(cell.OutlineRenderer()->Enabled());
    EXPECT_EQ(cell.HasParticle(), c.hasParticle) << "unchanged by showing a letter";
    EXPECT_EQ(world.BurstsCreated(), c.bursts);
    // The burst list is read only where a burst is expected; in the other cases it has no element
    // 0.
    if (c.bursts) {
      EXPECT_EQ(world.Particles().Bursts()[0].Get()->GetTransform().Position(), (eng::Vec3{2, -3, 0}));
    }
    // The text, the sprites and the burst are checked straight after SetLetter, the sound only
    // once a frame has run.
    world.Scene().Frame();
    EXPECT_EQ(LetterSounds(world.Scene()), sounds + 1);

    // The largest sideways distance from the starting x of 2 over 20 frames: a cell seen at 2.08
    // gives 0.08, which passes the 0.05 limit. The row is compared exactly in each frame, so a
    // shake may move the cell sideways only.
    float widest = 0;
    for (int f = 0; f < 20; ++f) {
      world.Scene().Frame();
      widest = std::max(widest, std::fabs(cell.GetTransform().Position().x - 2));
      EXPECT_EQ(cell.GetTransform().Position().y, -3);
    }
    if (c.shake)
      EXPECT_GT(widest, 0.05f);
    else
      EXPECT_EQ(widest, 0);
    // Also holds for a shaken cell: the shake must be over by now and must put the cell back
    // exactly, not merely close.
    EXPECT_EQ(cell.GetTransform().Position(), (eng::Vec3{2, -3, 0}));
  }
}

TEST(ParticleManager, BurstsAreScaledToTheScreenAndRemovedWhenDone) {
  struct Case {
    float orthographicSize;
    float scale;
  };
  for (const Case c : {Case{9.6f, 1}, Case{19.2f, 2}}) {  // 10.8 x 19.2 units, then twice that
    SCOPED_TRACE(c.orthographicSize);
    World world({ThreeByFive()});
    // Set before the burst is made, since the scale is read with no frame run after it. The
    // expected scale is the camera size over 9.6, so 19.2 gives 2.
    world.Scene().GetCamera().SetOrthographicSize(c.orthographicSize);
    ParticleManager& particles = world.Particles();
    particles.CreateParticle(ParticleManager::Particles::LetterFound, {1, 2});
    ASSERT_EQ(particles.LiveCount(), 1);
    eng::ParticleSystem* burst = particles.Bursts()[0].Get();
    const eng::Vec3 scale = burst->GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, c.scale, 1e-5);
    EXPECT_NEAR(scale.y, c.scale, 1e-5);
    EXPECT_EQ(scale.z, 0);
    EXPECT_EQ(burst->GetTransform().Position(), (eng::Vec3{1, 2, 0}));
    world.Scene().Frame();
    EXPECT_GT(burst->ParticleCount(), 0) << "started";

    // A Ref reads as empty once its object is destroyed, so it can be asked after the run. The
    // plain pointer burst cannot, and is not used past this point.
    eng::Ref<eng::Object> object = &burst->GetObject();
    world.Run(1.5);  // the game's burst is over well within this
    EXPECT_EQ(particles.LiveCount(), 0);
    EXPECT_FALSE(object.Get()) << "its object is destroyed";
  }
}

// Neither 1 nor -1 may make a burst. The scene is searched as well as the manager's list, so a
// particle system made but not kept in the list would still fail the test.
TEST(ParticleManager, OnlyTheLetterFoundKindMakesABurst) {
  World world({ThreeByFive()});
  world.Particles().CreateParticle(static_cast<ParticleManager::Particles>(1), {0, 0});
  world.Particles().CreateParticle(static_cast<ParticleManager::Particles>(-1), {0, 0});
  EXPECT_EQ(world.Particles().LiveCount(), 0);
  EXPECT_EQ(world.Scene().FindComponents<eng::ParticleSystem>().size(), 0u);
}

TEST(LetterBlockScript, WritesItsLetterIntoItsText) {
  eng::log::SetConsole(false);
  eng::Scene scene;
  // The script gets no reference to its text, so the child object and its Text component are in
  // place before the script is added. No frame is run before SetLetter.
  eng::Object& block = scene.CreateObject("Block");
  eng::Object& text = scene.CreateObject("letterText", &block.GetTransform());
  text.AddComponent<eng::Text>();
  auto& script = block.AddComponent<LetterBlockScript>();
  script.SetLetter("Κ");
  EXPECT_EQ(text.GetComponent<eng::Text>()->GetText(), "Κ");
}

}  // namespace
}  // namespace gridtest
