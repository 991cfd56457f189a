/*
 * Checks the tween engine by stepping a scene frame by frame and comparing values, callback order
 * and frame numbers with results worked out by hand. The ease curves are tested first as plain
 * functions, then single tweens, loops, kills, time scaling, dying targets, shakes, jumps, paths
 * and sequences. A tween made through the tween functions is driven by the scene's runner, so
 * nothing moves until frames run, apart from cases such as From or a completing kill. Frame counts
 * rest on the default step of 1/60 s, so 30 frames are half a second.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Assert.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::Vec3;
namespace tween = eng::tween;

// Compares axis by axis, so eps limits the error of each component and not the distance between
// the points.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Gives each test a new scene, and with it a runner that holds no tweens from other tests. Tests
// that loop over cases make a local scene per case for the same reason.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::log::SetConsole(false); }
  eng::Object& Obj(const char* name = "Obj") { return scene.CreateObject(name); }
  // Seconds of scene time now.
  double Now() const { return scene.GetTime().time; }
  eng::Scene scene;
};

// ---- eases ----

TEST(EaseTest, CurvesMatchTheirFormulas) {
  const double pi = 3.14159265358979323846;
  struct Case {
    Ease ease;
    float t;
    double expect;
  };
  // Expected values are written out from the formulas. The bounce points pick different pieces of
  // the curve: 0.2 is below 1 / 2.75 (about 0.364) and gives 7.5625 * 0.04 = 0.3025, while 0.5
  // falls in the second piece and gives about 0.766. InBounce at 0.8 is one minus OutBounce at
  // 0.2.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3},
      {Ease::InSine, 0.5f, 1 - std::cos(0.5 * pi / 2)},
      {Ease::OutSine, 0.25f, std::sin(0.25 * pi / 2)},
      {Ease::InOutSine, 0.25f, -0.5 * (std::cos(pi * 0.25) - 1)},
      {Ease::InQuad, 0.5f, 0.25},
      {Ease::OutQuad, 0.5f, 0.75},
      {Ease::Unset, 0.5f, 0.75},  // the default ease is out-quad
      {Ease::InOutQuad, 0.25f, 0.125},
      {Ease::InOutQuad, 0.75f, 0.875},
      {Ease::InCubic, 0.5f, 0.125},
      {Ease::OutCubic, 0.5f, 0.875},
      {Ease::InOutCubic, 0.25f, 0.0625},
      {Ease::InQuart, 0.5f, 0.0625},
      {Ease::OutQuart, 0.5f, 0.9375},
      {Ease::InQuint, 0.5f, 0.03125},
      {Ease::OutQuint, 0.5f, 0.96875},
      {Ease::InExpo, 0.5f, std::pow(2, -5)},
      {Ease::OutExpo, 0.5f, 1 - std::pow(2, -5)},
      {Ease::InExpo, 0.0f, 0},
      {Ease::InCirc, 0.6f, 1 - std::sqrt(1 - 0.36)},
      {Ease::OutCirc, 0.4f, std::sqrt(1 - 0.36)},
      {Ease::InBack, 0.5f, 0.25 * (2.70158 * 0.5 - 1.70158)},
      {Ease::OutBack, 0.5f, 0.25 * (2.70158 * -0.5 + 1.70158) + 1},
      {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
      {Ease::OutBounce, 0.5f, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
      {Ease::InBounce, 0.8f, 1 - 7.5625 * 0.04},
      {Ease::OutElastic, 1.0f, 1},
      {Ease::InElastic, 0.0f, 0},
  };
  // The ease name and time are part of the failure text because all rows share one assertion.
  for (const auto& c : cases)
    EXPECT_NEAR(eng::EaseEval01(c.ease, c.t), c.expect, 1e-5) << eng::EaseName(c.ease) << " at " << c.t;
  // InOutQuint at 0.75: 0.5 * ((0.5 - 1)^5 + 2)
  EXPECT_NEAR(eng::EaseEval01(Ease::InOutQuint, 0.75f), 0.5 * (std::pow(-0.5, 5) + 2), 1e-6);
}

TEST(EaseTest, OvershootAmplitudeAndPeriod) {
  const double pi = 3.14159265358979323846;
  // Back with an overshoot of 3 goes further below zero than the default.
  const double s = 3;
  // The overshoot is the first of the two parameters. Here 0.09 * (4 * 0.3 - 3) = -0.162, against
  // about -0.080 with the default 1.70158.
  EXPECT_NEAR(eng::EaseEval01(Ease::InBack, 0.3f, {3.0f, 0}), 0.09 * ((s + 1) * 0.3 - s), 1e-5);
  EXPECT_LT(eng::EaseEval01(Ease::InBack, 0.3f, {3.0f, 0}), eng::EaseEval01(Ease::InBack, 0.3f));

  // Elastic with amplitude 1 and period 1 over a 1 s run: s = p/(2pi) * asin(1) = 0.25.
  {
    // For elastic eases the pair holds amplitude, then period. The sine is shifted by sh so that
    // the curve starts at 0.
    const double t = 0.3, p = 1, a = 1, sh = p / (2 * pi) * std::asin(1 / a);
    const double expect = a * std::pow(2, -10 * t) * std::sin((t - sh) * 2 * pi / p) + 1;
    EXPECT_NEAR(eng::EaseEval(Ease::OutElastic, 0.3f, 1.0f, {1.0f, 1.0f}), expect, 1e-5);
  }
  // Amplitude below 1 counts as 1 with s = p/4; the period is in seconds of the run (0.6 s run, period 0.6).
  {
    // The amplitude passed is 0.25, yet the expected formula has no amplitude factor. With sh =
    // 0.6 / 4 = 0.15 the sine is zero at this very time, so the curve passes through exactly 1.
    const double d = 0.6, time = 0.15, p = 0.6, sh = p / 4;
    const double expect = std::pow(2, -10 * (time / d)) * std::sin((time - sh) * 2 * pi / p) + 1;
    EXPECT_NEAR(eng::EaseEval(Ease::OutElastic, 0.15f, 0.6f, {0.25f, 0.6f}), expect, 1e-5);
  }
  // Amplitude 2 swings further than amplitude 1.
  {
    // asin(1/2) makes sh = 0.3 / 12 = 0.025, so at 0.1 s the sine is at its peak: 2 * 0.5 * 1 + 1
    // = 2, a full unit past the end value.
    const double t = 0.1, p = 0.3, a = 2, sh = p / (2 * pi) * std::asin(1 / a);
    const double expect = a * std::pow(2, -10 * t) * std::sin((t - sh) * 2 * pi / p) + 1;
    EXPECT_NEAR(eng::EaseEval(Ease::OutElastic, 0.1f, 1.0f, {2.0f, 0.3f}), expect, 1e-5);
  }
  // Period 0 picks 0.3 x duration.
  EXPECT_NEAR(eng::EaseEval(Ease::InElastic, 0.4f, 2.0f, {1.0f, 0.0f}),
              eng::EaseEval(Ease::InElastic, 0.4f, 2.0f, {1.0f, 0.6f}), 1e-6);
}

TEST(EaseTest, NamesRoundTrip) {
  eng::Ease e = Ease::Linear;
  EXPECT_TRUE(eng::EaseFromName("InOutElastic", e));
  EXPECT_EQ(e, Ease::InOutElastic);
  EXPECT_EQ(eng::EaseName(Ease::OutBounce), "OutBounce");
  // An unknown name returns false and leaves the output as it was, so a caller's preset value
  // survives as the fallback.
  EXPECT_FALSE(eng::EaseFromName("Wobbly", e));
  EXPECT_EQ(e, Ease::InOutElastic);
}

// ---- single tweens ----

TEST_F(TweenTest, MoveReachesItsEndOnTimeWithTheEase) {
  auto& o = Obj();
  auto& tr = o.GetTransform();
  int completed = 0;
  double completedAt = -1;
  // The callback notes the scene time, which shows that completion fires in the frame that reaches
  // 0.5 s and not in the one after.
  tween::MoveY(tr, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    ++completed;
    completedAt = Now();
  });
  scene.RunFrames(15);  // 0.25 s
  EXPECT_NEAR(tr.Position().y, 5, 1e-4);
  scene.RunFrames(15);
  // The end is compared exactly: the final step must land on the target itself, without a rounding
  // residue from the interpolation.
  EXPECT_EQ(tr.Position().y, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(completedAt, 0.5, 1e-6);
  scene.RunFrames(5);
  EXPECT_EQ(completed, 1);
  // A finished tween leaves the runner, so the active count falls back to zero.
  EXPECT_EQ(scene.Service<eng::TweenRunner>().ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  auto& tr = Obj().GetTransform();
  tween::LocalMoveX(tr, 1, 1);
  scene.RunFrames(30);
  // Half way through, out-quad gives 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(tr.LocalPosition().x, 0.75, 1e-4);
}

TEST_F(TweenTest, DelayOnStartAndStartValueTakenAfterTheDelay) {
  auto& tr = Obj().GetTransform();
  std::vector<std::string> calls;
  tween::LocalMoveX(tr, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { calls.push_back("start"); });
  scene.RunFrames(15);
  tr.SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  scene.RunFrames(15);             // 0.5 s: starts
  EXPECT_EQ(calls, std::vector<std::string>{"start"});
  scene.RunFrames(30);
  // Half a second after the start the tween is midway between 4 and 10. Had the start value been
  // read when the tween was made, x would be 5.
  EXPECT_NEAR(tr.LocalPosition().x, 7, 1e-4);
}

TEST_F(TweenTest, GenericValuesAndIntCounts) {
  auto& o = Obj();
  float f = 0;
  int count = 0;
  std::vector<int> seen;
  eng::Color c = eng::Color::Black();
  tween::To<float>(o, [&] { return f; }, [&](float v) { f = v; }, 2.0f, 1.0f).SetEase(Ease::Linear);
  // The getter supplies the start value and the setter receives each step, already rounded for
  // int. OnUpdate runs after the setter, so it sees the new count.
  tween::To<int>(o, [&] { return count; }, [&](int v) { count = v; }, 100, 1.0f)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { seen.push_back(count); });
  tween::To<eng::Color>(o, [&] { return c; }, [&](eng::Color v) { c = v; }, eng::Color::White(), 1.0f);
  scene.RunFrames(60);
  // Three value types end exactly on their targets, even the colour, which uses the default curve.
  EXPECT_EQ(f, 2.0f);
  EXPECT_EQ(count, 100);
  EXPECT_EQ(c, eng::Color::White());
  ASSERT_EQ(seen.size(), 60u);  // one update per frame
  EXPECT_EQ(seen.front(), 2);   // round(100 / 60)
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

TEST_F(TweenTest, RelativeAndFrom) {
  auto& tr = Obj().GetTransform();
  tr.SetLocalPosition({1, 2, 0});
  // A relative end is an offset from the start: (1, 2, 0) + (3, 0, 0) = (4, 2, 0).
  tween::LocalMove(tr, {3, 0, 0}, 0.5f).SetRelative();
  scene.RunFrames(30);
  EXPECT_EQ(tr.LocalPosition(), (Vec3{4, 2, 0}));

  auto& tr2 = Obj("B").GetTransform();
  tr2.SetLocalScale({1, 1, 1});
  tween::Scale(tr2, 0.0f, 0.5f).From();  // jumps to 0 and grows back to 1
  // From takes effect at the call, before a frame runs, so the object does not show its old scale
  // for one frame.
  EXPECT_EQ(tr2.LocalScale(), (Vec3{0, 0, 0}));
  scene.RunFrames(30);
  EXPECT_EQ(tr2.LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, RotateShortestPathOrFullTurns) {
  auto& a = Obj("A").GetTransform();
  a.SetLocalEulerAngles({0, 0, 350});
  tween::LocalRotate(a, {0, 0, 10}, 1).SetEase(Ease::Linear);  // the short way: +20 degrees
  scene.RunFrames(30);
  // Half of the 20 degrees added to 350 gives 360. The angle is stored unwrapped, so it does not
  // read as 0.
  EXPECT_NEAR(a.LocalEulerAngles().z, 360, 1e-3);

  // +360 every second, endlessly: keeps turning forwards and never runs back.
  auto& b = Obj("B").GetTransform();
  // FastBeyond360 keeps the full turn, which the shortest path would reduce to no movement.
  // Incremental loops start each turn where the last one ended, so 150 frames, or 2.5 s, add up to
  // 900 degrees.
  tween::LocalRotate(b, {0, 0, 360}, 1, eng::RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  // Comparing with the previous frame catches a jump back at a loop's edge, which a check of the
  // final angle alone could miss.
  float last = 0;
  for (int i = 0; i < 150; ++i) {
    scene.Frame();
    EXPECT_GT(b.LocalEulerAngles().z, last);
    last = b.LocalEulerAngles().z;
  }
  EXPECT_NEAR(last, 900, 1e-2);
}

// ---- loops ----

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    double atHalf;  // x after 1.5 loops of a 0 -> 10 linear move
    double atEnd;   // after the two loops
  };
  const Case cases[] = {
      {LoopType::Restart, 5, 10},
      {LoopType::Yoyo, 5, 0},
      {LoopType::Incremental, 15, 20},
  };
  for (const auto& c : cases) {
    eng::Scene s;
    auto& tr = s.CreateObject("O").GetTransform();
    int steps = 0, done = 0;
    tween::LocalMoveX(tr, 10, 1)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    // 1.5 s is the middle of the second loop. Restart is again at 5, yoyo is at 5 on its way back,
    // and incremental has 10 from the first loop plus 5.
    s.RunFrames(90);
    EXPECT_NEAR(tr.LocalPosition().x, c.atHalf, 1e-3) << static_cast<int>(c.type);
    EXPECT_EQ(steps, 1);
    s.RunFrames(30);
    EXPECT_NEAR(tr.LocalPosition().x, c.atEnd, 1e-4) << static_cast<int>(c.type);
    // The last loop counts as a step as well, so two loops give two step calls but one completion.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, EndlessYoyoBobsAndOnlyStopsWhenKilled) {
  auto& tr = Obj().GetTransform();
  int done = 0;
  Tween t = tween::LocalMoveY(tr, 20, 0.35f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
    ++done;
  });
  // Starting the extremes the wrong way round lets the first frame set both.
  float lo = 1e9f, hi = -1e9f;
  // 600 frames are 10 s, or more than 28 passes of 0.35 s. A pass takes 21 frames, so both turning
  // points come up many times.
  for (int i = 0; i < 600; ++i) {
    scene.Frame();
    lo = std::min(lo, tr.LocalPosition().y);
    hi = std::max(hi, tr.LocalPosition().y);
  }
  EXPECT_TRUE(t.IsActive());
  EXPECT_GE(lo, -1e-4f);
  EXPECT_LE(hi, 20 + 1e-4f);
  EXPECT_GT(hi, 19.9f);
  EXPECT_LT(lo, 0.1f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  // A plain kill is not a completion, and an endless tween does not complete by itself.
  EXPECT_EQ(done, 0);
  const float y = tr.LocalPosition().y;
  scene.RunFrames(10);
  EXPECT_EQ(tr.LocalPosition().y, y);
}

// ---- kill ----

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  // A negative x is a marker for "stays where it was when killed", not a position.
  struct Case {
    bool complete;
    float x;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {false, -1, {"start", "update", "kill"}},
      {true, 10, {"start", "update", "update", "step", "complete", "kill"}},  // the jump to the end updates
  };
  for (const auto& c : cases) {
    eng::Scene s;
    auto& tr = s.CreateObject("O").GetTransform();
    std::vector<std::string> calls;
    Tween t = tween::LocalMoveX(tr, 10, 1)
                  .SetEase(Ease::Linear)
                  .OnStart([&] { calls.push_back("start"); })
                  .OnUpdate([&] { calls.push_back("update"); })
                  .OnStepComplete([&] { calls.push_back("step"); })
                  .OnComplete([&] { calls.push_back("complete"); })
                  .OnKill([&] { calls.push_back("kill"); });
    s.RunFrames(1);  // made before the first frame: frame 1 moves it
    // Read before the kill, because a kill without completing must leave the value of the last
    // frame untouched.
    const float before = tr.LocalPosition().x;
    t.Kill(c.complete);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(tr.LocalPosition().x, c.x < 0 ? before : c.x);
    EXPECT_EQ(t.IsComplete(), c.complete);
    EXPECT_FALSE(t.IsActive());
    // More frames after the kill show that no callback arrives late or twice.
    s.RunFrames(3);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(TweenTest, KillByTargetAndById) {
  auto& a = Obj("A");
  auto& b = Obj("B");
  Tween ta1 = tween::LocalMoveX(a.GetTransform(), 1, 1);
  Tween ta2 = tween::ScaleX(a.GetTransform(), 2, 1);
  Tween tb = tween::LocalMoveX(b.GetTransform(), 1, 1).SetId("popup");
  Tween tb2 = tween::LocalMoveY(b.GetTransform(), 1, 1);
  EXPECT_TRUE(tween::IsTweening(a.GetTransform()));
  // Kill returns how many tweens it stopped. The move and the scale count alike since both have
  // A's transform as target, and B's are left running.
  EXPECT_EQ(tween::Kill(a.GetTransform()), 2);
  EXPECT_FALSE(ta1.IsActive());
  EXPECT_FALSE(ta2.IsActive());
  EXPECT_TRUE(tb.IsActive());
  // The last argument completes the tween before it is removed, so x jumps to its end value of 1.
  EXPECT_EQ(tween::KillById(scene, "popup", true), 1);
  EXPECT_EQ(b.GetTransform().LocalPosition().x, 1);
  EXPECT_TRUE(tb2.IsActive());
  // Everything but what carries the kept id.
  Tween kept = tween::ScaleY(a.GetTransform(), 3, 1).SetId("backdrop");
  // Two tweens are left by now: the y move without an id and the one kept. Only the first is
  // finished and counted.
  EXPECT_EQ(scene.Service<eng::TweenRunner>().KillAllExceptId("backdrop", true), 1);
  EXPECT_EQ(b.GetTransform().LocalPosition().y, 1);
  EXPECT_FALSE(tb2.IsActive());
  EXPECT_TRUE(kept.IsActive());
  // The kept tween is the last one active, so completing all of them counts one.
  EXPECT_EQ(scene.Service<eng::TweenRunner>().CompleteAll(), 1);
  EXPECT_EQ(a.GetTransform().LocalScale().y, 3);
}

TEST_F(TweenTest, KillWithCompleteOnEndlessLoopStopsAtTheEndOfTheLoop) {
  auto& tr = Obj().GetTransform();
  int done = 0;
  Tween t = tween::LocalMoveX(tr, 10, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++done; });
  scene.RunFrames(31);
  // After 31 frames the first loop is about half done. An endless tween has no final loop, so
  // completing means the end of the current one, with OnComplete called once.
  t.Kill(true);
  EXPECT_EQ(tr.LocalPosition().x, 10);
  EXPECT_EQ(done, 1);
}

// ---- time ----

TEST_F(TweenTest, UnscaledTweensIgnoreATimeScaleOfZero) {
  auto& a = Obj("A").GetTransform();
  auto& b = Obj("B").GetTransform();
  // SetUpdate(true) puts the tween on unscaled time. The second tween stays on scaled time and
  // stands still while the scale is 0.
  tween::LocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  tween::LocalMoveX(b, 1, 0.5f).SetEase(Ease::Linear);
  scene.SetTimeScale(0);
  scene.RunFrames(31);
  EXPECT_EQ(a.LocalPosition().x, 1);
  EXPECT_EQ(b.LocalPosition().x, 0);
  scene.SetTimeScale(1);
  // The frozen tween kept its whole run, so it needs the full 30 frames once time moves again.
  scene.RunFrames(30);
  EXPECT_EQ(b.LocalPosition().x, 1);
}

TEST_F(TweenTest, ExactAtAnyFrameRate) {
  // A chain made in completion callbacks stays exact: 0.15 s then 0.1 s finishes at 0.25 s even with
  // frames of 1/7 s or 0.3 s (the second step starts with the first one's leftover).
  for (float dt : {1 / 60.0f, 1 / 7.0f, 0.1f, 0.3f}) {
    eng::Scene s;
    auto& o = s.CreateObject("O");
    auto& tr = o.GetTransform();
    double doneAt = -1;
    // With 1/7 s frames the first tween ends in frame 2, at about 0.286 s, with about 0.136 s left
    // over. That covers the second tween's 0.1 s, so both finish in the same frame.
    tween::Scale(tr, 1.2f, 0.15f).SetEase(Ease::Linear).OnComplete([&] {
      tween::Scale(tr, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { doneAt = s.GetTime().time; });
    });
    // A negative doneAt means not finished yet, and the limit of 100 frames stops the loop if the
    // chain never completes.
    for (int i = 0; i < 100 && doneAt < 0; ++i) s.Frame(dt);
    // Made before the first frame, so it starts at 0 and ends at 0.25 s: the frame that reaches
    // 0.25 s completes it (a chain that lost the leftover would end a frame later).
    EXPECT_GE(doneAt, 0.25 - 1e-6) << dt;
    EXPECT_LT(doneAt, 0.25 + dt) << dt;
    EXPECT_EQ(tr.LocalScale().x, 1.0f) << dt;
  }
}

TEST_F(TweenTest, PauseAndCustomCurve) {
  auto& tr = Obj().GetTransform();
  // A function can stand in for a named ease. It gets progress from 0 to 1, so half way gives
  // 0.5^3 = 0.125.
  Tween t = tween::LocalMoveX(tr, 1, 1).SetEase([](float f) { return f * f * f; });
  scene.RunFrames(30);
  EXPECT_NEAR(tr.LocalPosition().x, 0.125, 1e-4);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  scene.RunFrames(30);
  EXPECT_NEAR(tr.LocalPosition().x, 0.125, 1e-4);
  t.Play();
  // Paused time does not count: the tween resumes at 0.5 s and needs 30 more frames to end.
  scene.RunFrames(30);
  EXPECT_EQ(tr.LocalPosition().x, 1);
}

TEST_F(TweenTest, ZeroLengthTweenFiresInTheFrameItIsReached) {
  auto& o = Obj();
  std::vector<int> frames;
  // Getter and setter do nothing here, as only the timing of the callbacks matters. The first
  // tween ends in frame 30, and the zero-length one made in its callback must complete in that
  // frame too.
  tween::To<float>(o, [] { return 0.0f; }, [](float) {}, 1.0f, 0.5f).OnComplete([&] {
    frames.push_back(scene.GetTime().frameCount);
    tween::To<float>(o, [] { return 0.0f; }, [](float) {}, 1.0f, 0.0f).OnComplete([&] {
      frames.push_back(scene.GetTime().frameCount);
    });
  });
  scene.RunFrames(40);
  EXPECT_EQ(frames, (std::vector<int>{30, 30}));
}

// ---- targets that die ----

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsAndCallsNothing) {
  auto& o = Obj();
  auto* tr = &o.GetTransform();
  int calls = 0;
  Tween t = tween::LocalMoveX(*tr, 10, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] {
    ++calls;
  });
  eng::Sequence s = tween::NewSequence(o);
  // The callback is due at 0.5 s, long after the object has gone, so a call from it would show in
  // the count.
  s.AppendInterval(0.5f).AppendCallback([&] { ++calls; });
  scene.RunFrames(5);
  // Five frames have given five updates. The frame of the destruction adds a sixth, and OnKill is
  // not called when the target dies.
  const int before = calls;
  scene.Destroy(&o);
  scene.Frame();  // flushed at the end of this frame
  scene.RunFrames(60);
  EXPECT_EQ(calls, before + 1);  // the frame in which it was only marked still ran
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(scene.Service<eng::TweenRunner>().ActiveCount(), 0);
  // The handle outlives both the tween and its target, so a late Kill through it must do nothing,
  // even when asked to complete.
  t.Kill(true);  // harmless on a stopped tween
  EXPECT_EQ(calls, before + 1);
}

TEST_F(TweenTest, LinkedTweenStopsWhenTheLinkDies) {
  auto& a = Obj("A");
  auto& b = Obj("B");
  int calls = 0;
  // The tween moves A but is tied to B. Its target stays alive, so only the link can end it.
  Tween t = tween::LocalMoveX(a.GetTransform(), 1, 1).SetLink(b).OnComplete([&] { ++calls; });
  scene.Destroy(&b);
  scene.RunFrames(70);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(calls, 0);
}

// ---- punch, shake, jump, path ----

TEST_F(TweenTest, PunchAndShakeEndWhereTheyStarted) {
  auto& tr = Obj().GetTransform();
  tr.SetLocalPosition({1, 2, 0});
  tr.SetLocalScale({1, 1, 1});
  float maxDx = 0, maxDy = 0, maxScale = 0;
  tween::PunchPosition(tr, {0, 0.5f, 0}, 0.5f, 10, 1);
  tween::PunchScale(tr, {0.2f, 0.2f, 0}, 0.5f, 8, 0.5f);
  // 31 frames are the 0.5 s of the punches and one more, so the loop sees the swing and the return
  // to the start values.
  for (int i = 0; i < 31; ++i) {
    scene.Frame();
    maxDy = std::max(maxDy, std::fabs(tr.LocalPosition().y - 2));
    maxScale = std::max(maxScale, tr.LocalScale().x - 1);
  }
  EXPECT_GT(maxDy, 0.2f);
  EXPECT_LE(maxDy, 0.5f + 1e-4f);
  EXPECT_GT(maxScale, 0.05f);
  ExpectNear(tr.LocalPosition(), {1, 2, 0});
  ExpectNear(tr.LocalScale(), {1, 1, 1});

  // Horizontal shake: y never moves, x stays within the strength.
  tween::ShakePosition(tr, 0.2f, Vec3{0.8f, 0, 0}, 20, 30, false, true);
  tween::ShakeScale(tr, 1, 0.3f, 5, 90);
  // 61 frames cover the longer shake of 1 s. The position shake is over after 0.2 s and must then
  // stay at its starting point.
  for (int i = 0; i < 61; ++i) {
    scene.Frame();
    maxDx = std::max(maxDx, std::fabs(tr.LocalPosition().x - 1));
    EXPECT_NEAR(tr.LocalPosition().y, 2, 1e-5);
    EXPECT_LE(std::fabs(tr.LocalPosition().x - 1), 0.8f + 1e-4f);
  }
  EXPECT_GT(maxDx, 0.05f);
  ExpectNear(tr.LocalPosition(), {1, 2, 0});
  ExpectNear(tr.LocalScale(), {1, 1, 1});
}

// The counting popups start a new shake on every update of a count: the shakes overlap, and the
// sack bobs up and down meanwhile. It must still come back to the bob's values, not drift.
TEST_F(TweenTest, OverlappingShakesOnAMovingObjectAddUp) {
  auto& tr = Obj().GetTransform();
  tr.SetLocalPosition({5, 0, 0});
  auto& o = tr.GetObject();
  int n = 0;
  // Each of the 60 count updates starts a shake lasting 1 s, so dozens of them act on the same
  // position at once.
  tween::To<int>(o, [&] { return n; }, [&](int v) { n = v; }, 100, 1.0f).OnUpdate([&] {
    tween::ShakePosition(tr, 1, 10, 5, 90);
  });
  tween::LocalMoveY(tr, 20, 0.35f).SetEase(Ease::InOutSine).SetLoops(6, LoopType::Yoyo);  // 2.1 s, ends at 0
  scene.RunFrames(60);
  EXPECT_GT(std::fabs(tr.LocalPosition().x - 5), 0.01f);  // shaking
  // By frame 140 (about 2.33 s) the last shake, begun near 1 s, and the bob of 6 * 0.35 = 2.1 s
  // are both over. The even number of yoyo passes brings y back to 0.
  scene.RunFrames(80);
  ExpectNear(tr.LocalPosition(), {5, 0, 0}, 1e-3f);
}

TEST_F(TweenTest, ShakeWithSnappingStaysOnWholeNumbers) {
  auto& tr = Obj().GetTransform();
  // The final true turns snapping on: offsets are rounded, so from a start at 0 each frame's x is
  // a whole number.
  tween::ShakePosition(tr, 1, 10, 5, 90, true);
  for (int i = 0; i < 61; ++i) {
    scene.Frame();
    EXPECT_EQ(tr.LocalPosition().x, std::round(tr.LocalPosition().x));
  }
  EXPECT_EQ(tr.LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, JumpLandsOnTheTarget) {
  auto& tr = Obj().GetTransform();
  float top = 0;
  int landed = 0;
  // The arguments after the target are the height, the number of jumps and the duration. 0.2 s is
  // 12 frames, and the thirteenth shows that landing is reported once.
  tween::LocalJump(tr, {4, 0, 0}, 40, 1, 0.2f).OnComplete([&] { ++landed; });
  for (int i = 0; i < 13; ++i) {
    scene.Frame();
    top = std::max(top, tr.LocalPosition().y);
  }
  // The highest point is seen only at frame steps, hence the wide tolerance.
  EXPECT_NEAR(top, 40, 1.5);
  EXPECT_EQ(tr.LocalPosition(), (Vec3{4, 0, 0}));
  EXPECT_EQ(landed, 1);
}

TEST_F(TweenTest, PathFollowsSegmentsAtAnEvenSpeedAndCloses) {
  auto& tr = Obj().GetTransform();
  // A 4 x 4 square walked from the corner it starts on: 16 units in 4 s.
  tween::LocalPath(tr, {{4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 4, true).SetEase(Ease::Linear).SetLoops(-1);
  scene.RunFrames(60);
  EXPECT_NEAR(tr.LocalPosition().x, 4, 1e-3);
  EXPECT_NEAR(tr.LocalPosition().y, 0, 1e-3);
  scene.RunFrames(90);  // 2.5 s: 10 units: half way along the third side
  EXPECT_NEAR(tr.LocalPosition().x, 2, 1e-3);
  EXPECT_NEAR(tr.LocalPosition().y, 4, 1e-3);
  // 270 frames are 4.5 s: one full round of 16 units, then 2 units along the first side again.
  scene.RunFrames(120);  // 4 s (back at the start) + 0.5 s
  EXPECT_NEAR(tr.LocalPosition().x, 2, 1e-3);
  EXPECT_NEAR(tr.LocalPosition().y, 0, 1e-3);
}

// ---- sequences ----

// The backdrop's opening: three sub-sequences inserted at 0, 0.95 and 0.6 s.
TEST_F(TweenTest, SequenceWithInsertedSubSequencesHitsInnerEventsOnTime) {
  // Nested sequences keep their own callbacks, and those must fire at times counted from where the
  // inner sequence sits in the outer one.
  auto& root = Obj("Backdrop");
  auto& mountains = scene.CreateObject("Mountains", &root.GetTransform()).GetTransform();
  auto& trees = scene.CreateObject("Trees", &root.GetTransform()).GetTransform();
  auto& cloud = scene.CreateObject("Cloud", &root.GetTransform()).GetTransform();
  cloud.SetLocalPosition({0, 5, 0});
  std::vector<std::pair<std::string, int>> events;
  auto note = [&](const char* what) { events.emplace_back(what, scene.GetTime().frameCount); };

  eng::Sequence m = tween::NewSequence(root);
  eng::Sequence a = tween::NewSequence(root);
  // SetEase follows the Join call, so it applies to the sub-sequence as a whole. In the next one
  // it sits inside Append and shapes that tween alone.
  a.Append(tween::Scale(mountains, 0.5f, 1)).Join(tween::LocalMove(mountains, {0, 0, 0}, 1)).SetEase(Ease::OutQuad);
  eng::Sequence b = tween::NewSequence(root);
  b.Append(tween::LocalMoveX(trees, 3, 0.6f).SetEase(Ease::OutElastic, 0.25f, 0.6f)).OnComplete([&] {
    note("trees");
  });
  eng::Sequence c = tween::NewSequence(root);
  c.Insert(0.2f, tween::LocalMoveY(cloud, 1, 1).SetEase(Ease::OutElastic, 1, 1)).OnStart([&] { note("clouds"); });
  m.Insert(0, a).Insert(0.95f, b).Insert(0.6f, c).OnComplete([&] { note("all"); });
  // The outer length is the latest end among the parts: 1 s, 0.95 + 0.6 = 1.55 s, and 0.6 + 0.2 +
  // 1 = 1.8 s.
  EXPECT_NEAR(m.Duration(), 1.8, 1e-6);

  scene.RunFrames(120);
  // 60 frames a second; the sequence starts in frame 1 at time 0.
  const std::vector<std::pair<std::string, int>> expect = {{"clouds", 36}, {"trees", 93}, {"all", 108}};
  // At 60 frames a second 0.6 s is frame 36, 1.55 s is 93 and 1.8 s is 108. The "clouds" start
  // fires when its sequence begins, not 0.2 s later when the tween inside it does.
  EXPECT_EQ(events, expect);
  EXPECT_EQ(trees.LocalPosition().x, 3);
  EXPECT_EQ(cloud.LocalPosition().y, 1);
  EXPECT_EQ(mountains.LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
}

TEST_F(TweenTest, SequenceAppendJoinIntervalCallbacks) {
  auto& o = Obj();
  auto& tr = o.GetTransform();
  std::vector<std::pair<std::string, int>> events;
  // Returns a callback that records its label and the current frame. It keeps only the pointer to
  // the label, which is fine for string literals.
  auto note = [&](const char* what) { return [&events, what, this] { events.emplace_back(what, scene.GetTime().frameCount); }; };
  eng::Sequence s = tween::NewSequence(o);
  s.AppendCallback(note("begin"))
      .Append(tween::LocalMoveX(tr, 1, 0.5f).OnComplete(note("x")))
      .Join(tween::LocalMoveY(tr, 1, 0.25f).OnComplete(note("y")))
      .AppendInterval(0.25f)
      .AppendCallback(note("c1"))
      .AppendCallback(note("c2"))
      .Append(tween::ScaleX(tr, 2, 0.5f))
      .InsertCallback(0.1f, note("inserted"))
      .PrependInterval(0.5f)
      .OnComplete(note("done"));
  // Append and the interval give 0.5 + 0.25 + 0.5 = 1.25 s. The joined tween runs beside the first
  // one and adds nothing, and the prepended 0.5 s makes 1.75.
  EXPECT_NEAR(s.Duration(), 1.75, 1e-6);
  scene.RunFrames(130);
  // Frame n ends at n/60 s.
  const std::vector<std::pair<std::string, int>> expect = {
      {"begin", 30}, {"inserted", 36}, {"y", 45}, {"x", 60}, {"c1", 75}, {"c2", 75}, {"done", 105}};
  // PrependInterval shifts everything already placed: the callback inserted at 0.1 s fires at 0.6
  // s, frame 36, and the x move ends at 1 s, frame 60. Callbacks at the same time, c1 and c2, fire
  // in the order they were added.
  EXPECT_EQ(events, expect);
  EXPECT_EQ(tr.LocalScale().x, 2);
}

TEST_F(TweenTest, SequenceLoopsRestartAndYoyo) {
  for (auto type : {LoopType::Restart, LoopType::Yoyo}) {
    eng::Scene s;
    auto& o = s.CreateObject("O");
    auto& tr = o.GetTransform();
    int cb = 0;
    eng::Sequence q = tween::NewSequence(o);
    // The callback sits at the very end of the 0.5 s loop, the point where a yoyo turns round and
    // where a double call would be most likely.
    q.Append(tween::LocalMoveX(tr, 10, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++cb; }).SetLoops(3, type);
    s.RunFrames(45);  // 1.5 loops: half way, forwards or backwards
    EXPECT_NEAR(tr.LocalPosition().x, 5, 1e-3);
    s.RunFrames(46);
    // Three loops are an odd number, so the yoyo's last pass runs forwards and ends at 10, just as
    // restart does.
    EXPECT_NEAR(tr.LocalPosition().x, 10, 1e-4);
    EXPECT_EQ(cb, type == LoopType::Restart ? 3 : 2);  // yoyo passes the end-callback going forwards only
    EXPECT_FALSE(q.IsActive());
  }
}

TEST_F(TweenTest, EndlessSequenceSetUpBeforeItsContent) {
  auto& o = Obj();
  int calls = 0;
  eng::Sequence s = tween::NewSequence(o);
  // The loop count is set while the sequence is still empty, so the loop length must come from the
  // content added afterwards.
  s.SetLoops(-1).AppendInterval(0.5f).AppendCallback([&] { ++calls; });
  scene.RunFrames(90);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(s.IsActive());
  // Stopped here so that its callback cannot add to the count checked for the empty sequence.
  s.Kill();
  // An endless loop of nothing plays once instead of spinning.
  eng::Sequence empty = tween::NewSequence(o);
  empty.SetLoops(-1).AppendCallback([&] { ++calls; });
  scene.RunFrames(3);
  // Three calls came from the first sequence, and the one with no length adds a single call over
  // three frames before it ends.
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, SequenceRejectsChangesOnceStarted) {
  auto& o = Obj();
  eng::Sequence s = tween::NewSequence(o);
  s.AppendInterval(1);
  // Starting is what locks a sequence, so frames must run before the change is tried.
  scene.RunFrames(2);
  // Programming errors: an abort in debug and sanitizer builds, a log line and no change in release.
  const auto rejected = [](const std::function<void()>& change, const char* message) {
    // A death test runs the change in a child process. The test's own sequence stays as it was,
    // and the duration checked afterwards holds in both kinds of build.
    if (eng::AssertsAbort()) {
      EXPECT_DEATH(change(), message);
    } else {
      eng::LogCapture cap;
      change();
      EXPECT_TRUE(cap.ContainsSubstring(message));
    }
  };
  rejected([&] { s.AppendInterval(1); }, "Sequence: cannot change a sequence that has started");
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Tween t = tween::LocalMoveX(o.GetTransform(), 1, 1);
  eng::Sequence s2 = tween::NewSequence(o);
  s2.Append(t);
  eng::Sequence s3 = tween::NewSequence(o);
  // A tween belongs to one sequence at most, since two parents would both drive its time.
  rejected([&] { s3.Append(t); }, "Tween: already inside a sequence");
}

TEST_F(TweenTest, KilledSequenceCompletesItsChildren) {
  auto& o = Obj();
  auto& tr = o.GetTransform();
  std::vector<std::string> calls;
  eng::Sequence s = tween::NewSequence(o);
  s.Append(tween::LocalMoveX(tr, 5, 1)).AppendCallback([&] { calls.push_back("cb"); }).OnComplete([&] {
    calls.push_back("done");
  });
  scene.RunFrames(10);
  // Completing a sequence plays out what is left of it: the move jumps to its end, then the
  // pending callback fires, then the sequence's own completion.
  s.Kill(true);
  EXPECT_EQ(tr.LocalPosition().x, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"cb", "done"}));
}

}  // namespace

namespace {

TEST_F(TweenTest, RendererImageAndAudioShortcuts) {
  auto& o = Obj();
  auto& sprite = o.AddComponent<eng::SpriteRenderer>();
  auto& image = scene.CreateObject("Img").AddComponent<eng::Image>();
  auto& source = scene.CreateObject("Src").AddComponent<eng::AudioSource>();
  // Sets known starting values away from the targets, so that reaching the end proves a change.
  image.SetFillAmount(0);
  source.SetVolume(1);
  tween::FadeTo(sprite, 0, 0.5f);
  tween::ColorTo(image, eng::Color::Black(), 0.5f);
  tween::FillAmountTo(image, 0.7f, 0.5f);
  tween::SizeTo(sprite, {2, 3}, 0.5f);
  tween::VolumeTo(source, 0.25f, 0.5f);
  scene.RunFrames(30);
  // Only alpha changes in a fade, and the renderer's white stays in the other three channels.
  EXPECT_EQ(sprite.GetColor(), eng::Color(1, 1, 1, 0));
  EXPECT_EQ(image.GetColor(), eng::Color::Black());
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.7f);
  EXPECT_EQ(sprite.Size(), eng::Vec2(2, 3));
  EXPECT_FLOAT_EQ(source.Volume(), 0.25f);
  // Killing by component reaches only that component's tweens.
  tween::FadeTo(sprite, 1, 1);
  tween::LocalMoveX(o.GetTransform(), 1, 1);
  // The earlier tweens on this sprite have finished and no longer count. The move on the same
  // object's transform has a different target and goes on.
  EXPECT_EQ(tween::Kill(sprite), 1);
  EXPECT_TRUE(tween::IsTweening(o.GetTransform()));
}

}  // namespace

namespace {

// An ambient tween in a window moves every few steps by the time of all of them; headless, every step.
TEST(AmbientTweenTest, AWindowMovesItEveryFewStepsAndHeadlessEveryStep) {
  eng::log::SetConsole(false);
  for (const bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    eng::SceneConfig config;
    config.headless = headless;
    eng::Scene scene(config);
    eng::Transform& tr = scene.CreateObject("Cloud").GetTransform();
    // SetAmbient marks a tween that may be updated less often. It is linear over 60 units in 60
    // frames, so each step is worth one unit.
    eng::tween::LocalMoveX(tr, 60, 1).SetEase(eng::Ease::Linear).SetAmbient();
    std::vector<float> xs;
    for (int f = 0; f < 61; ++f) {
      scene.Frame();
      xs.push_back(tr.LocalPosition().x);
    }
    int moves = 0;
    // Counts the frames in which x changed. Headless, the samples run 1, 2, up to 60, and the 61st
    // repeats 60, which leaves 59 changes.
    for (size_t i = 1; i < xs.size(); ++i) moves += xs[i] != xs[i - 1];
    if (headless) EXPECT_EQ(moves, 59) << "one unit each step after the first";
    else EXPECT_LE(moves, 60 / eng::Tween::kAmbientSteps + 1);
    EXPECT_NEAR(xs.back(), 60, 1e-3) << "it arrives on time either way";
  }
}

}  // namespace

namespace {

// Reduced motion: what moves lands at once or holds still, on the same timeline; other values tween as ever.
TEST_F(TweenTest, ReducedMotionLandsMovesAtOnceHoldsLoopsAndKeepsTheTiming) {
  // Set before any tween is made, so the three motions below start under reduced motion.
  scene.Service<eng::TweenRunner>().SetReducedMotion(true);
  eng::Object& moved = Obj("moved");
  eng::Object& bobbing = Obj("bobbing");
  eng::Object& shaken = Obj("shaken");
  shaken.GetTransform().SetLocalPosition({1, 2, 0});
  bool landed = false;
  tween::LocalMoveY(moved.GetTransform(), 5, 1).SetDelay(0.5f).OnComplete([&] { landed = true; });
  // An endless yoyo has no end to land on, so it holds its start value. A shake likewise holds its
  // base position.
  tween::LocalMoveY(bobbing.GetTransform(), 3, 0.5f).SetLoops(-1, LoopType::Yoyo);
  tween::ShakePosition(shaken.GetTransform(), 1, Vec3{2, 2, 0}, 20);
  float count = 0;
  tween::To<float>(moved, [&] { return count; }, [&](float v) { count = v; }, 10, 1);

  scene.RunFrames(6);  // 0.1 s: inside the move's delay
  EXPECT_FLOAT_EQ(moved.GetTransform().LocalPosition().y, 0);
  // 36 frames in total are 0.6 s, just past the 0.5 s delay. The plain value is then at 10 * (1 -
  // 0.4^2) = 8.4, inside the range checked below.
  scene.RunFrames(30);  // 0.6 s
  EXPECT_FLOAT_EQ(moved.GetTransform().LocalPosition().y, 5) << "on its end as soon as it starts";
  EXPECT_FALSE(landed) << "its completion keeps its time";
  ExpectNear(bobbing.GetTransform().LocalPosition(), {0, 0, 0});
  ExpectNear(shaken.GetTransform().LocalPosition(), {1, 2, 0});
  EXPECT_GT(count, 3);
  EXPECT_LT(count, 9) << "a value that is not a motion tweens as ever";
  // 96 frames are 1.6 s, past the 0.5 s delay plus the 1 s duration, so the completion has fired
  // at its usual time.
  scene.RunFrames(60);
  EXPECT_TRUE(landed);
  ExpectNear(bobbing.GetTransform().LocalPosition(), {0, 0, 0});

  // Switched back, the same kinds of tween move again.
  scene.Service<eng::TweenRunner>().SetReducedMotion(false);
  tween::LocalMoveX(moved.GetTransform(), 4, 1);
  // Half way on the default curve x is about 3, well inside the range that shows real movement
  // instead of a jump.
  scene.RunFrames(30);
  EXPECT_GT(moved.GetTransform().LocalPosition().x, 0.5f);
  EXPECT_LT(moved.GetTransform().LocalPosition().x, 3.9f);
}

}  // namespace
