/*
 * Checks particle bursts by running a scene for set times and reading back the live particles. One
 * test follows a burst from its start delay to the last expiry and a replay; the other fixes the
 * random ranges so that position, size and colour can be predicted.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

namespace eng {
namespace {

TEST(ParticleSystemTest, BurstIsAliveUntilEveryParticleExpires) {
  log::SetConsole(false);
  Scene scene;
  ParticleSettings s;
  s.burstCount = 12;
  s.lifetime = {0.5f, 1.0f};
  s.startDelay = 0.1f;
  Object& o = scene.CreateObject("Burst");
  o.GetTransform().SetLocalPosition({2, 3, 0});
  auto& ps = o.AddComponent<ParticleSystem>(s);
  EXPECT_TRUE(ps.IsAlive());  // waiting for its delay
  scene.RunFrames(3);
  EXPECT_EQ(ps.ParticleCount(), 0);
  scene.RunFrames(5);
  EXPECT_EQ(ps.ParticleCount(), 12);
  EXPECT_TRUE(ps.IsAlive());
  // Eight frames have passed, about 0.13 s, so after this the particles are roughly 0.48 s old,
  // just under the 0.5 s minimum. The next 0.6 s takes them past the 1.0 s maximum.
  scene.RunSeconds(0.45);
  EXPECT_EQ(ps.ParticleCount(), 12);  // none is younger than its shortest life
  scene.RunSeconds(0.6);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  ps.Play();
  EXPECT_TRUE(ps.IsAlive());
  ps.Stop(true);
  EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystemTest, SpeedGravitySizeAndColourFollowTheSettingsAndScale) {
  log::SetConsole(false);
  Scene scene;
  ParticleSettings s;
  s.burstCount = 50;
  // Equal range ends and zero spread remove the randomness, so the 50 particles move as one.
  s.speed = {2, 2};
  s.direction = 90;
  s.spread = 0;
  s.gravity = {0, 0};
  s.lifetime = {1, 1};
  s.startSize = 1;
  s.endSize = 0;
  s.startColor = Color::White();
  s.endColor = Color(1, 0, 0, 0);
  Object& o = scene.CreateObject("Burst");
  o.GetTransform().SetLocalScale({2, 2, 0});
  auto& ps = o.AddComponent<ParticleSystem>(s);
  scene.Frame();  // emitted
  scene.RunSeconds(0.5);
  ASSERT_EQ(ps.ParticleCount(), 50);
  for (const auto& p : ps.Particles()) {
    EXPECT_NEAR(p.position.x, 0, 1e-4);
    EXPECT_NEAR(p.position.y, 4 * 0.5f, 0.05f);  // speed doubled by the scale
    EXPECT_NEAR(ps.SizeAt(p), 1.0f, 0.05f);      // half of 2 at half its life
    EXPECT_NEAR(ps.ColorAt(p).a, 0.5f, 0.03f);
  }
  // The particles share one spot, so the bounds centre on it, at 2 * 2 * 0.5 = 2.
  const Bounds b = ps.GetBounds();
  EXPECT_NEAR(b.center.y, 2, 0.05f);
}

}  // namespace
}  // namespace eng
