/*
 * Checks skeletal animation from the parser up to the scene component that draws it. JSON text is
 * parsed into shared, read-only data, from which a skeleton takes its setup pose and an animation
 * state takes its timelines. Each step then goes in a fixed order: the state's Update advances
 * time and fires notifications, its Apply writes local bone values and slot attachments, and
 * UpdateWorldTransform turns those into world positions. The first tests use small inline
 * skeletons and call these steps by hand. The later ones load a mascot by path and let the scene's
 * frames drive the component, reading the result from the objects it makes for the slots.
 */
#include "engine/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"

namespace {

using eng::Vec2;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions return void, which a function
// with a result cannot do. A failed parse is reported with the parser's message and null is
// returned.
std::shared_ptr<const eng::SkeletonData> ParseOk(const std::string& json) {
  std::string error;
  auto d = eng::SkeletonData::Parse(json, error);
  EXPECT_NE(d, nullptr) << error;
  return d;
}

// An arm of two bones: the shoulder at (10, 0) turned 90 degrees, the hand 5 along it.
const char* kArm = R"({
  "skeleton": "Arm",
  "bones": [
    {"name": "root"},
    {"name": "shoulder", "parent": "root", "x": 10, "y": 0, "rotation": 90},
    {"name": "hand", "parent": "shoulder", "x": 5, "y": 0, "scaleX": 2}
  ],
  "attachments": {
    "fist": {"sprite": "Art/Icons/coin", "x": 1, "y": 0},
    "open": {"sprite": "Art/Icons/star"}
  },
  "slots": [ {"name": "hand", "bone": "hand", "attachment": "fist"} ],
  "animations": {
    "Wave": { "duration": 1,
      "bones": { "shoulder": { "rotate": [ {"time": 0, "angle": 0}, {"time": 1, "angle": -90} ] },
                 "hand": { "translate": [ {"time": 0, "x": 0, "y": 0, "curve": "Stepped"}, {"time": 0.5, "x": 0, "y": 2} ],
                           "scale": [ {"time": 0, "x": 1, "y": 1, "curve": "OutQuad"}, {"time": 1, "x": 2, "y": 1} ] } },
      "slots": { "hand": { "attachment": [ {"time": 0.5, "name": "open"}, {"time": 0.75, "name": null} ] } } },
    "Still": { "bones": { "hand": { "rotate": [ {"time": 0.4, "angle": 30} ] } } }
  }
})";

// Each case breaks one rule in otherwise minimal data, so the reason found can only come from that
// rule.
TEST(SkeletonDataTest, DamagedDataIsRejectedWithItsReason) {
  struct Case {
    const char* json;
    const char* reason;  // part of the error text
  };
  // They run from broken syntax, through missing or dangling names, to faulty key lists. A new
  // case needs only a fragment of the message, since the reason is searched for inside the error
  // text.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "top level"},
      {R"({"bones": []})", "no bones"},
      {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "parent \"c\""},
      {R"({"bones": [{"name": "a"}, {"name": "b"}]})", "only the first bone"},
      {R"({"bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "defined twice"},
      {R"({"bones": [{"name": "a", "x": "far"}]})", "\"x\" is not a number"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "nope"}]})",
       "unknown attachment \"nope\""},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "unknown bone \"z\""},
      {R"({"bones": [{"name": "a"}], "attachments": {"x": {"x": 1}}})", "\"sprite\" is missing"},
      {R"({"bones": [{"name": "a"}], "animations": {"A": {"bones": {"a": {"rotate": [{"time": 0, "angle": 1, "curve": "Wobbly"}]}}}}})",
       "unknown curve \"Wobbly\""},
      {R"({"bones": [{"name": "a"}], "animations": {"A": {"bones": {"a": {"rotate": [{"time": 1, "angle": 0}, {"time": 0, "angle": 1}]}}}}})",
       "not in time order"},
      {R"({"bones": [{"name": "a"}], "animations": {"A": {"bones": {"a": {"rotate": []}}}}})", "no keys"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Damaged data gives null as well as an error text; no partly read skeleton comes back.
    EXPECT_EQ(eng::SkeletonData::Parse(c.json, error), nullptr) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(SkeletonDataTest, DurationsDefaultToTheLastKey) {
  auto d = ParseOk(kArm);
  ASSERT_NE(d->FindAnimation("Wave"), nullptr);
  EXPECT_FLOAT_EQ(d->FindAnimation("Wave")->duration, 1);
  // "Still" states no duration, so it lasts until its single key at 0.4 s. "Wave" above states its
  // own.
  EXPECT_FLOAT_EQ(d->FindAnimation("Still")->duration, 0.4f);
  EXPECT_EQ(d->FindAnimation("Run"), nullptr);
}

// A key holds its time, x, y, a stepped flag and an ease. The ease and flag of the key that starts
// a segment shape the way to the next key, so the last key's own have no effect.
TEST(SkeletonPoseTest, CurvesInterpolateByTheirKeyCurve) {
  std::vector<eng::CurveKey> keys(3);
  keys[0] = {0, 0, 0, false, eng::Ease::Linear};
  keys[1] = {1, 10, 20, false, eng::Ease::OutQuad};
  keys[2] = {2, 0, 0, true, eng::Ease::Linear};
  EXPECT_EQ(eng::SampleCurve(keys, -1), Vec2(0, 0));      // before the first key: the first value
  EXPECT_EQ(eng::SampleCurve(keys, 0.5f), Vec2(5, 10));   // linear
  // Half way from key 1 to key 2, out-quad gives 1 - 0.5 * 0.5 = 0.75, so x is 10 - 7.5 = 2.5 and
  // y is 20 - 15 = 5.
  EXPECT_EQ(eng::SampleCurve(keys, 1.5f), Vec2(2.5f, 5));  // out-quad 0.75 of the way back to 0
  EXPECT_EQ(eng::SampleCurve(keys, 3), Vec2(0, 0));
  // Stepped overrides the key's ease: the value stays at (10, 20) right up to the next key's time.
  keys[1].stepped = true;
  EXPECT_EQ(eng::SampleCurve(keys, 1.99f), Vec2(10, 20));
}

TEST(SkeletonPoseTest, WorldTransformsFollowTheChainAndAnimationsAreRelativeToSetup) {
  auto d = ParseOk(kArm);
  eng::Skeleton sk(d);
  // World positions are computed only here, so this must follow a change of pose before any of
  // them is read.
  sk.UpdateWorldTransform();
  // Setup: the shoulder points up, so the hand sits 5 above it.
  Vec2 hand = sk.BoneWorldPosition("hand");
  EXPECT_NEAR(hand.x, 10, 1e-4);
  EXPECT_NEAR(hand.y, 5, 1e-4);
  // The fist hangs 1 along the hand, which is scaled 2 along its own x (pointing up).
  eng::Affine fist = sk.SlotWorld(0);
  // The hand is at (10, 5) with its x axis pointing up; the fist's offset of 1, doubled by the
  // hand's scale, lands at 5 + 2 = 7.
  EXPECT_NEAR(fist.tx, 10, 1e-4);
  EXPECT_NEAR(fist.ty, 7, 1e-4);

  eng::AnimationState state(d);
  state.SetAnimation(0, "Wave", false);
  state.Update(0.5f);
  state.Apply(sk);
  sk.UpdateWorldTransform();
  // Half way: the shoulder is at 90 - 45 degrees; the hand's stepped offset has just switched to y 2.
  EXPECT_NEAR(sk.Bone(1).rotation, 45, 1e-4);
  // A translate key is added to the setup position: (5, 0) + (0, 2). A key already counts at its
  // exact time, 0.5 s, which also holds for the attachment checked below.
  EXPECT_EQ(sk.Bone(2).position, Vec2(5, 2));
  // Scale keys multiply the setup scale instead of adding to it: out-quad(0.5) is 0.75, so the key
  // value is 1.75 and the result 3.5.
  EXPECT_NEAR(sk.Bone(2).scale.x, 2 * 1.75f, 1e-4);  // setup 2 x out-quad(0.5) of 1 -> 2
  EXPECT_EQ(sk.SlotAttachment(0), d->FindAttachment("open"));
  // This brings the track to 0.8 s, past the key at 0.75 s whose null name empties the slot.
  // Attachments are read from the pose itself, so no world update is needed.
  state.Update(0.3f);
  state.Apply(sk);
  EXPECT_EQ(sk.SlotAttachment(0), -1);  // emptied at 0.75 s

  // Back to the setup pose.
  sk.SetToSetupPose();
  EXPECT_EQ(sk.Bone(1).rotation, 90);
  EXPECT_EQ(sk.SlotAttachment(0), d->FindAttachment("fist"));
}

// ---- the animation state's notifications ----

struct StateFixture : ::testing::Test {
  void SetUp() override {
    eng::log::SetConsole(false);
    data = ParseOk(R"({"skeleton": "Owl", "bones": [{"name": "root"}],
      "animations": {
        "LevelClearedIntro": {"duration": 1.0, "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}}},
        "LevelClearedIdle":  {"duration": 0.5, "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 5}]}}}
      }})");
    state = std::make_unique<eng::AnimationState>(data);
    // The listeners write into one shared list, so a test can compare the order between kinds of
    // notification as well as their number.
    starts = state->OnStart().Add([this](const eng::TrackEntry& e) { calls.push_back("start " + e.AnimationName()); });
    completes = state->OnComplete().Add([this](const eng::TrackEntry& e) {
      calls.push_back("complete " + e.AnimationName());
    });
    ends = state->OnEnd().Add([this](const eng::TrackEntry& e) { calls.push_back("end " + e.AnimationName()); });
  }
  // Advances in steps of 1/60 s, as frames would. Rounding keeps the step count whole where the
  // float product falls just short: 0.95 s is 57 steps and 0.05 s is 3.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) state->Update(1 / 60.0f);
  }
  std::shared_ptr<const eng::SkeletonData> data;
  std::unique_ptr<eng::AnimationState> state;
  // Kept apart so that a test can silence one kind of notification and still record the others.
  eng::Connection starts, completes, ends;
  std::vector<std::string> calls;
};

TEST_F(StateFixture, StartAndCompleteInOrderWithTheirNames) {
  // As the level-cleared screen does: the intro once, then the idle looped from the intro's completion.
  eng::Connection chain = state->OnComplete().Add([this, &chain](const eng::TrackEntry& e) {
    if (e.AnimationName() != "LevelClearedIntro") return;
    // Disconnecting first makes this a single hand-over; the idle's own completions no longer
    // reach it.
    chain.Disconnect();
    state->SetAnimation(0, "LevelClearedIdle", true);
  });
  eng::TrackEntry* intro = state->SetAnimation(0, "LevelClearedIntro", false);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->AnimationName(), "LevelClearedIntro");
  // SetAnimation itself notifies the start; no Update has run yet.
  EXPECT_EQ(calls, std::vector<std::string>{"start LevelClearedIntro"});  // at once
  Run(0.95f);
  EXPECT_EQ(calls.size(), 1u);
  Run(0.05f);
  Run(1.0f);  // two idle loops
  // Replacing the intro ends it before the idle starts. A loop that comes round reports only a
  // completion, with no new start or end, and the idle has no end here because it is still
  // current.
  const std::vector<std::string> expect = {"start LevelClearedIntro", "complete LevelClearedIntro",
                                           "end LevelClearedIntro",   "start LevelClearedIdle",
                                           "complete LevelClearedIdle", "complete LevelClearedIdle"};
  EXPECT_EQ(calls, expect);
  EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "LevelClearedIdle");
}

TEST_F(StateFixture, OnceCompletesOnceLoopCompletesEveryLoopAndUnsubscribingStopsCalls) {
  state->SetAnimation(0, "LevelClearedIntro", false);
  // Three times the intro's length, to show that an animation played once does not complete again
  // while it stays on its track.
  Run(3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete LevelClearedIntro"), 1);
  EXPECT_FLOAT_EQ(state->GetCurrent(0)->AnimationTime(), 1.0f);  // holds the last frame

  calls.clear();
  // Track 1 leaves the finished intro current on track 0, which the last check of this test relies
  // on. In 1.5 s the idle of 0.5 s comes round three times.
  state->SetAnimation(1, "LevelClearedIdle", true);
  Run(1.5f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete LevelClearedIdle"), 3);

  calls.clear();
  completes.Disconnect();
  starts.Disconnect();
  Run(1);
  state->SetAnimation(0, "LevelClearedIdle", true);
  // Only the end listener is still connected. It also shows that the intro, though long complete,
  // ends only when another animation takes its track.
  EXPECT_EQ(calls, std::vector<std::string>{"end LevelClearedIntro"});
}

TEST_F(StateFixture, UnknownAnimationsAndTracksAreLoggedAndIgnored) {
  eng::LogCapture cap;
  EXPECT_EQ(state->SetAnimation(0, "Dance", true), nullptr);
  EXPECT_TRUE(cap.Contains("Skeleton: no animation \"Dance\" in \"Owl\""));
  // A negative track is refused even with a known animation name. Neither refusal notifies a
  // listener, and asking for a track that was never used gives null.
  EXPECT_EQ(state->SetAnimation(-1, "LevelClearedIdle", true), nullptr);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(state->GetCurrent(3), nullptr);
}

TEST_F(StateFixture, HigherTracksWinAndClearingAllowsTheSetupPose) {
  eng::Skeleton sk(data);
  state->SetAnimation(0, "LevelClearedIntro", true);
  state->SetAnimation(1, "LevelClearedIdle", true);
  state->Update(0.25f);
  state->Apply(sk);
  EXPECT_NEAR(sk.Bone(0).rotation, 2.5f, 1e-4);  // idle (track 1) at half its run
  state->ClearTracks();
  // A value found in neither the setup pose nor a track, so a reset by Apply would show. Returning
  // to the setup pose takes an explicit SetToSetupPose.
  sk.Bone(0).rotation = 7;
  state->Apply(sk);  // no tracks: the pose is left alone
  EXPECT_EQ(sk.Bone(0).rotation, 7);
}

// ---- the component and the mascot ----

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::log::SetConsole(false); }
  // gtest builds a new fixture for each test, so each starts with an empty scene.
  eng::Scene scene;
};

TEST_F(SkeletonAnimationTest, MascotHasTheNamedAnimationsAndDrawsItsParts) {
  auto& obj = scene.CreateObject("Character");
  auto& sk = obj.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");
  ASSERT_TRUE(sk.Valid());
  for (const char* name : {"LevelClearedIntro", "LevelClearedIdle", "BonusScreenWait", "BonusScreenReady",
                           "ExtraWordsWait", "ExtraWordsReady"}) {
    const eng::Animation* a = sk.GetSkeleton().Data().FindAnimation(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_GT(a->duration, 0) << name;
  }
  // One part per slot, each with its sprite, in draw order.
  ASSERT_EQ(obj.GetTransform().ChildCount(), 8);
  // Starting at -1 lets the first part have order 0; from there each slot must be strictly above
  // the one before.
  int lastOrder = -1;
  for (const char* slot : {"leg_left", "leg_right", "body", "arm_left", "arm_right", "head", "eyes", "mouth"}) {
    eng::Object* part = sk.SlotObject(slot);
    ASSERT_NE(part, nullptr) << slot;
    auto* r = part->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->GetSprite(), nullptr) << slot;
    EXPECT_GT(r->SortingOrder(), lastOrder);
    lastOrder = r->SortingOrder();
  }
  // Setup pose: the eyes' centre is at (300, 248) of the 600 x 720 art with the feet's root at
  // (300, 700): 4.52 units above the object, whatever the sprite's own pivot.
  auto* eyes = sk.SlotObject("eyes")->GetComponent<eng::SpriteRenderer>();
  const eng::Rect er = eyes->LocalRect();
  // Going through the centre of the sprite's rectangle takes the pivot out of the result. The
  // art's y runs downwards: 700 - 248 = 452 px, at 100 px to the unit, is 4.52.
  const Vec2 centre = sk.SlotObject("eyes")->GetTransform().TransformPoint(er.Center());
  EXPECT_NEAR(centre.x, 0, 1e-3);
  EXPECT_NEAR(centre.y, 4.52f, 1e-3);
}

TEST_F(SkeletonAnimationTest, AnimatesWithFramesSwapsAttachmentsAndResetsToSetup) {
  auto& obj = scene.CreateObject("Character");
  auto& sk = obj.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");
  std::vector<std::string> calls;
  auto c1 = sk.GetAnimationState().OnStart().Add([&](const eng::TrackEntry& e) { calls.push_back("start " + e.AnimationName()); });
  auto c2 = sk.GetAnimationState().OnComplete().Add([&](const eng::TrackEntry& e) {
    calls.push_back("complete " + e.AnimationName());
  });
  sk.GetAnimationState().SetAnimation(0, "LevelClearedIdle", true);
  auto* eyes = sk.SlotObject("eyes")->GetComponent<eng::SpriteRenderer>();
  scene.RunFrames(75);  // 1.25 s: in the blink
  EXPECT_EQ(eyes->GetSprite()->Path(), "Art/Mascot/eyes_happy");
  EXPECT_NE(sk.SlotObject("head")->GetTransform().LocalEulerAngles().z, 0);
  // 75 + 45 = 120 frames of 1/60 s. The loop has come round once and the blink's attachment has
  // been swapped back.
  scene.RunFrames(45);  // 2 s: one loop done
  EXPECT_EQ(calls, (std::vector<std::string>{"start LevelClearedIdle", "complete LevelClearedIdle"}));
  EXPECT_EQ(eyes->GetSprite()->Path(), "Art/Mascot/eyes_open");

  // Paused by a time scale of 0 unless it plays in unscaled time.
  scene.SetTimeScale(0);
  // The track's time must stay exactly equal over the paused frames, then grow once the component
  // is told to use unscaled time.
  const float t = sk.GetAnimationState().GetCurrent(0)->TrackTime();
  scene.RunFrames(10);
  EXPECT_EQ(sk.GetAnimationState().GetCurrent(0)->TrackTime(), t);
  sk.SetUnscaledTime(true);
  scene.RunFrames(10);
  EXPECT_GT(sk.GetAnimationState().GetCurrent(0)->TrackTime(), t);
  scene.SetTimeScale(1);

  // The tracks are cleared first, as a playing one would write over the setup pose in the next
  // frame. That frame is still needed to carry the pose to the parts' transforms.
  sk.GetAnimationState().ClearTracks();
  sk.GetSkeleton().SetToSetupPose();
  scene.Frame();
  EXPECT_EQ(sk.SlotObject("head")->GetTransform().LocalEulerAngles().z, 0);
  // The listeners write to a local list, while the scene belongs to the fixture and outlives it,
  // so they are disconnected before the test returns.
  c1.Disconnect();
  c2.Disconnect();
}

TEST_F(SkeletonAnimationTest, OnACanvasThePartsAreImages) {
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();
  auto& obj = scene.CreateObject("Character", &canvas.GetTransform());
  obj.AddComponent<eng::RectTransform>();
  auto& sk = obj.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");
  auto* head = sk.SlotObject("head");
  ASSERT_NE(head, nullptr);
  // Under a canvas each part is drawn by an Image in place of a SpriteRenderer, with its box set
  // to the sprite's size in pixels.
  auto* img = head->GetComponent<eng::Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(head->GetComponent<eng::SpriteRenderer>(), nullptr);
  ASSERT_NE(img->GetSprite(), nullptr);
  EXPECT_EQ(head->GetComponent<eng::RectTransform>()->SizeDelta(), img->GetSprite()->PixelSize());
  // Canvas units are the art's pixels: the head's pivot (neck) is 300 px above the feet.
  EXPECT_NEAR(head->GetTransform().LocalPosition().y, 300, 1);
}

TEST_F(SkeletonAnimationTest, MissingDataIsLoggedAndNothingBreaks) {
  eng::LogCapture cap;
  auto& obj = scene.CreateObject("Character");
  auto& sk = obj.AddComponent<eng::SkeletonAnimation>("Skeletons/Nobody");
  EXPECT_FALSE(sk.Valid());
  EXPECT_TRUE(cap.ContainsSubstring("Skeleton: \"Skeletons/Nobody\": "));
  // With its data missing the component still hands out a state and a skeleton, and calls on them
  // do nothing, so callers need not test Valid() first.
  EXPECT_EQ(sk.GetAnimationState().SetAnimation(0, "LevelClearedIdle", true), nullptr);
  sk.GetSkeleton().SetToSetupPose();
  scene.RunFrames(3);
  EXPECT_EQ(obj.GetTransform().ChildCount(), 0);
  // A second character of the same path is not logged again.
  cap.Clear();
  // The capture was cleared just before, so a message found now could only come from this second
  // load.
  scene.CreateObject("Other").AddComponent<eng::SkeletonAnimation>("Skeletons/Nobody");
  EXPECT_FALSE(cap.ContainsSubstring("Skeletons/Nobody"));
}

TEST_F(SkeletonAnimationTest, DestroyedCharacterTakesItsPartsAndCallsNothing) {
  auto& obj = scene.CreateObject("Character");
  auto& sk = obj.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");
  int calls = 0;
  auto c = sk.GetAnimationState().OnComplete().Add([&](const eng::TrackEntry&) { ++calls; });
  // Looped, so that a state still being updated after the destruction could go on completing and
  // raise the count.
  sk.GetAnimationState().SetAnimation(0, "ExtraWordsReady", true);
  // A Ref reads as null once its object is gone, which a plain pointer could not show. The
  // references obj and sk must not be used after the destruction.
  eng::Ref<eng::Object> head(sk.SlotObject("head"));
  scene.Destroy(&obj);
  scene.RunFrames(120);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(head.Get(), nullptr);
}

}  // namespace
