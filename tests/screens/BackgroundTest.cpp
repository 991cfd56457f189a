/*
 * Steps a scene frame by frame to check the landscape's opening animation and the endless cloud
 * drift that follows it. The fixture builds the object from its template. The timing tests then
 * call Initialize before any frame has run, because RunTo measures scene time from zero and the
 * expected moments count from that call. Positions, the completion event and the drift tweens are
 * read between frames. One test uses an object without child parts, to show that the timing does
 * not depend on them.
 */
#include "screens/Background.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/Tween.h"

namespace {

class BackgroundTest : public ::testing::Test {
 protected:
  // A missing template leaves bg null instead of crashing here, so the tests assert it before use.
  BackgroundTest() {
    eng::log::SetConsole(false);
    root = scene.Instantiate("Background");
    bg = root ? root->GetComponent<Background>() : nullptr;
  }
  // Frames of 1/60 s until the given time since Initialize (which runs before frame 1).
  void RunTo(double seconds) {
    while (scene.GetTime().time + 1e-9 < seconds) scene.Frame();
  }

  // Owns the objects that root and bg point to.
  eng::Scene scene;
  eng::Object* root = nullptr;
  Background* bg = nullptr;
};

TEST_F(BackgroundTest, TemplateHasEveryPart) {
  ASSERT_NE(bg, nullptr);
  EXPECT_NE(bg->Mountains(), nullptr);
  EXPECT_NE(bg->TreesLeft(), nullptr);
  EXPECT_NE(bg->TreesRight(), nullptr);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_NE(bg->Cloud(i), nullptr);
    // Clouds start above the view so that they drop in.
    EXPECT_GT(bg->Cloud(i)->LocalPosition().y, 9.6f);
  }
}

TEST_F(BackgroundTest, OpeningRaisesItsEventWhenTheTreesLand) {
  ASSERT_NE(bg, nullptr);
  int raised = 0;
  double at = -1;
  // Declared after the two variables its lambda captures by reference, so it is destroyed before
  // them.
  eng::ScopedConnection c = bg->onBackgroundSequenceCompleteEvent.Add([&] {
    ++raised;
    at = scene.GetTime().time;
  });
  bg->Initialize(0.75f);
  // The argument scales x and y; z becomes 0.
  EXPECT_EQ(root->GetTransform().LocalScale(), (eng::Vec3{0.75f, 0.75f, 0}));

  // At 60 frames a second, 1.5 s is frame 90, the expected 1.55 s is frame 93 and 1.56 s is
  // reached with frame 94, so the event has to fall in that short gap.
  RunTo(1.5);
  EXPECT_EQ(raised, 0);
  // The mountains are done by now; the clouds are still settling.
  EXPECT_EQ(bg->Mountains()->LocalPosition(), (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(bg->Mountains()->LocalScale(), (eng::Vec3{0.5f, 0.5f, 0.5f}));
  RunTo(1.56);
  EXPECT_EQ(raised, 1);
  EXPECT_NEAR(at, 1.55, 1.0 / 60);
  EXPECT_FLOAT_EQ(bg->TreesLeft()->LocalPosition().x, -4.93f);
  EXPECT_FLOAT_EQ(bg->TreesRight()->LocalPosition().x, 6.17f);
  // 0.25 s later the last cloud lands and the opening ends.
  EXPECT_FALSE(bg->Intro().IsComplete());
  RunTo(1.81);
  EXPECT_TRUE(bg->Intro().IsComplete());
  EXPECT_FLOAT_EQ(bg->Cloud(1)->LocalPosition().y, 6.84f);
  EXPECT_FLOAT_EQ(bg->Cloud(2)->LocalPosition().y, 4.76f);
  EXPECT_FLOAT_EQ(bg->Cloud(3)->LocalPosition().y, 8.8f);
  // Still one: the end of the opening does not raise the event again.
  EXPECT_EQ(raised, 1);
}

TEST_F(BackgroundTest, CloudsDriftBackAndForthForever) {
  ASSERT_NE(bg, nullptr);
  bg->Initialize(1);
  RunTo(1.81);
  struct Cloud {
    int index;
    float limit;
    float delay;
  };
  const Cloud clouds[] = {{1, 7, 0}, {2, -5.6f, 0.2f}, {3, -12, 0.1f}};
  // Four elements, so that cloud numbers 1 to 3 serve as indices; element 0 stays unused.
  float start[4], leg[4];
  for (const auto& c : clouds) {
    ASSERT_TRUE(bg->Drift(c.index).IsActive());
    EXPECT_EQ(bg->Drift(c.index).Loops(), -1);
    // The length of one leg, start to limit, without the loops. It differs between clouds, so the
    // test reads it instead of assuming it.
    leg[c.index] = bg->Drift(c.index).Duration(false);
    EXPECT_GE(leg[c.index], 100.0f);
    EXPECT_LE(leg[c.index], 110.0f);
    start[c.index] = bg->Cloud(c.index)->LocalPosition().x;
  }
  // Cloud 2 waits 0.2 s and cloud 3 0.1 s before they move.
  RunTo(1.8 + 0.15);
  // At 1.95 s cloud 1 has moved since 1.8 and cloud 3 since 1.9, while cloud 2 is due at 2.0.
  EXPECT_NE(bg->Cloud(1)->LocalPosition().x, start[1]);
  EXPECT_FLOAT_EQ(bg->Cloud(2)->LocalPosition().x, start[2]);
  EXPECT_NE(bg->Cloud(3)->LocalPosition().x, start[3]);

  // Out to the limit and back, linearly: each cloud is watched at its own moments.
  const double t0 = scene.GetTime().time;
  // Each cloud's x halfway out, at the turn, and back at the start after two legs.
  float half[4] = {}, full[4] = {}, turn[4] = {};
  float lo[4], hi[4];
  for (int i = 1; i <= 3; ++i) lo[i] = hi[i] = start[i];
  // The opening, the longest delay, two legs of at most 110 s and a second to spare: 223 s, enough
  // for the slowest cloud's round trip.
  while (scene.GetTime().time < 1.8 + 0.2 + 2 * 110 + 1) {
    const double before = scene.GetTime().time;
    scene.Frame();
    const double now = scene.GetTime().time;
    for (const auto& c : clouds) {
      const int i = c.index;
      const float x = bg->Cloud(i)->LocalPosition().x;
      lo[i] = std::min(lo[i], x);
      hi[i] = std::max(hi[i], x);
      // True in the single frame whose step reaches the mark, so each position is stored once.
      auto crossed = [&](double mark) { return before < mark && now >= mark && mark > t0; };
      const double begin = 1.8 + c.delay;
      if (crossed(begin + leg[i] / 2)) half[i] = x;
      if (crossed(begin + leg[i])) turn[i] = x;
      if (crossed(begin + 2 * leg[i])) full[i] = x;
    }
  }
  for (const auto& c : clouds) {
    SCOPED_TRACE(c.index);
    const int i = c.index;
    // Distance over seconds gives the speed, and a sixtieth of it one frame. A sample can come up
    // to a frame after its mark, so two steps are allowed.
    const float step = std::fabs(c.limit - start[i]) / leg[i] / 60;  // one frame's movement
    EXPECT_NEAR(half[i], (start[i] + c.limit) / 2, 2 * step);
    EXPECT_NEAR(turn[i], c.limit, 2 * step);
    EXPECT_NEAR(full[i], start[i], 2 * step);
    // Never beyond either end.
    EXPECT_GE(lo[i], std::min(start[i], c.limit) - 1e-3f);
    // The small slack is for float rounding.
    EXPECT_LE(hi[i], std::max(start[i], c.limit) + 1e-3f);
    EXPECT_TRUE(bg->Drift(i).IsActive());
  }
}

TEST_F(BackgroundTest, DriftSurvivesEveryTweenBeingCompleted) {
  ASSERT_NE(bg, nullptr);
  bg->Initialize(1);
  RunTo(3);
  // The level-cleared screen completes and stops every tween in the scene.
  scene.Service<eng::TweenRunner>().CompleteAll();
  scene.Frame();
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(bg->Drift(i).IsActive()) << "cloud " << i;
  // An active tween alone would not prove movement, so the position is compared across ten seconds
  // as well.
  const float x = bg->Cloud(1)->LocalPosition().x;
  RunTo(13);
  EXPECT_NE(bg->Cloud(1)->LocalPosition().x, x) << "the cloud moves on";
}

TEST_F(BackgroundTest, MissingPartsKeepTheTiming) {
  eng::Templates::Register("BackgroundTestBare", [](eng::Object& r) { r.AddComponent<Background>(); });
  // Set up before Instantiate, because the missing child is already reported while the object is
  // being built.
  eng::LogCapture log;
  eng::Object* bare = scene.Instantiate("BackgroundTestBare");
  ASSERT_NE(bare, nullptr);
  Background* b = bare->GetComponent<Background>();
  EXPECT_TRUE(log.Contains("Background: child Mountains not found"));
  int raised = 0;
  eng::ScopedConnection c = b->onBackgroundSequenceCompleteEvent.Add([&] { ++raised; });
  b->Initialize(1);
  RunTo(1.5);
  EXPECT_EQ(raised, 0);
  RunTo(1.56);
  EXPECT_EQ(raised, 1);
  RunTo(2);
  EXPECT_TRUE(b->Intro().IsComplete());
}

}  // namespace

namespace {
// The landscape stands on its bottom edge, so the pictures can hang from the parts' origins.
TEST_F(BackgroundTest, LandscapeStandsOnItsBottomEdge) {
  ASSERT_NE(bg, nullptr);
  for (eng::Transform* part : {bg->Mountains(), bg->TreesLeft(), bg->TreesRight()}) {
    // The picture sits on a child named Art, not on the part that the animation moves.
    auto* r = part->Find("Art")->GetObject().GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->GetSprite(), nullptr) << part->GetObject().Name();
    EXPECT_FLOAT_EQ(r->GetSprite()->Pivot().y, 0.0f) << part->GetObject().Name();
  }
}
}  // namespace
