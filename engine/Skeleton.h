#pragma once
// Skeletal animation: bones with a setup pose, sprite attachments on slots, keyframed animations,
// and an animation state with tracks. The data is our own JSON format (resources/Skeletons/*.json):
//
//   {
//     "bones": [ {"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 48,
//                "rotation": 0, "scaleX": 1, "scaleY": 1}, ... ],          // parents before children
//     "slots": [ {"name": "eyes", "bone": "head", "attachment": "eyes_open"}, ... ],  // back to front
//     "attachments": { "eyes_open": {"sprite": "Art/Mascot/eyes_open", "x": 0, "y": 152, "pivot": [0.5, 0.5],
//                      "rotation": 0, "scaleX": 1, "scaleY": 1}, ... },
//     "animations": {
//       "Idle": { "duration": 2,                      // optional: the last key's time otherwise
//         "bones": { "head": {
//             "rotate":    [ {"time": 0, "angle": 0, "curve": "InOutSine"}, {"time": 1, "angle": 4} ],
//             "translate": [ {"time": 0, "x": 0, "y": 0} ],
//             "scale":     [ {"time": 0, "x": 1, "y": 1} ] } },
//         "slots": { "eyes": { "attachment": [ {"time": 1.2, "name": "eyes_happy"}, {"time": 1.3, "name": null} ] } } }
//     }
//   }
//
// Units are the art's pixels, y up, angles in degrees counter-clockwise. Keys are relative to the setup
// pose: angles and offsets are added, scales multiply. A key's "curve" shapes the way to the next key:
// "Linear" (default), "Stepped" or any ease name ("OutQuad", ...). Before the first key a timeline holds
// the first key's value, after the last key the last one's; a slot keeps its setup attachment until its
// first key.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

struct BoneData {
  std::string name;
  int parent = -1;
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
};

struct AttachmentData {
  std::string name;
  std::string sprite;  // resource path of the sprite
  Vec2 position{};     // of the attachment's pivot, in the bone's space
  // The sprite's point placed there: fractions from its top-left corner, y down, as the art list writes
  // them ("pivot": [0.5, 0.93]); without it the sprite's own pivot.
  bool hasPivot = false;
  Vec2 pivot{0.5f, 0.5f};
  float rotation = 0;
  Vec2 scale{1, 1};
};

struct SlotData {
  std::string name;
  int bone = 0;
  int attachment = -1;  // setup attachment; -1: empty
};

struct CurveKey {
  float time = 0;
  float x = 0, y = 0;  // angle in x for rotations
  bool stepped = false;
  Ease ease = Ease::Linear;
};

struct AttachmentKey {
  float time = 0;
  int attachment = -1;  // -1 hides the slot
};

struct BoneTimeline {
  int bone = 0;
  std::vector<CurveKey> rotate, translate, scale;
};

struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

// Value of a curve timeline at a time (keys sorted by time, at least one).
Vec2 SampleCurve(const std::vector<CurveKey>& keys, float time);

class SkeletonData {
 public:
  // Parses our JSON format. Null with the reason in `error` when the text is damaged.
  static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string& error);

  const std::string& Name() const { return name_; }
  const std::vector<BoneData>& Bones() const { return bones_; }
  const std::vector<SlotData>& Slots() const { return slots_; }
  const std::vector<AttachmentData>& Attachments() const { return attachments_; }
  const std::vector<Animation>& Animations() const { return animations_; }
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  int FindAttachment(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  // Parse's parts, one per section of the file (Skeleton.cpp).
  friend class SkeletonReader;

  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<AttachmentData> attachments_;
  std::vector<Animation> animations_;
};

// A bone's local pose (relative to its parent).
struct BonePose {
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
};

// The current pose of one skeleton instance.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

  int BoneCount() const { return static_cast<int>(bones_.size()); }
  BonePose& Bone(int index) { return bones_[static_cast<size_t>(index)]; }
  const BonePose& Bone(int index) const { return bones_[static_cast<size_t>(index)]; }
  // -1 when the slot is empty.
  int SlotAttachment(int slot) const { return slots_[static_cast<size_t>(slot)]; }
  void SetSlotAttachment(int slot, int attachment) { slots_[static_cast<size_t>(slot)] = attachment; }
  // By names; false (nothing changes) when either is unknown. An empty attachment name empties the slot.
  bool SetAttachment(std::string_view slot, std::string_view attachment);

  // Skeleton-space transforms of the bones (parents first), from the current local poses.
  void UpdateWorldTransform();
  const Affine& BoneWorld(int index) const { return world_[static_cast<size_t>(index)]; }
  Vec2 BoneWorldPosition(std::string_view bone) const;
  // Skeleton-space transform of the sprite of a slot's current attachment.
  Affine SlotWorld(int slot) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<BonePose> bones_;
  std::vector<int> slots_;
  std::vector<Affine> world_;
};

// One animation playing on a track. Valid while it is the track's current entry, and during the
// notifications about it.
class TrackEntry {
 public:
  const std::string& AnimationName() const { return animation_->name; }
  const Animation& GetAnimation() const { return *animation_; }
  int TrackIndex() const { return track_; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }
  // Seconds played since it was set.
  float TrackTime() const { return static_cast<float>(time_); }
  // Where it is within the animation (wrapped when looping, held at the end otherwise).
  float AnimationTime() const;
  float Duration() const { return animation_->duration; }
  // Reached the end at least once.
  bool IsComplete() const { return completions_ > 0; }

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int track_ = 0;
  bool loop_ = false;
  float timeScale_ = 1;
  double time_ = 0;
  int completions_ = 0;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  // Switches to other data: every track is cleared without notifications; subscriptions stay.
  void ResetData(std::shared_ptr<const SkeletonData> data);

  // Plays the named animation on the track from its start, replacing what played there (which gets
  // OnEnd); OnStart fires before this returns. Null, with a log line, when the name is unknown.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);  // OnEnd for what played there
  void ClearTracks();

  // Advances every track; OnComplete fires each time an animation reaches its end (every loop).
  void Update(float deltaTime);
  // Poses the skeleton: setup pose first, then the tracks in order (higher tracks win).
  void Apply(Skeleton& skeleton) const;

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }

  // Subscribe with Add (keep the Connection, disconnect it in your destroy hook).
  Event<const TrackEntry&>& OnStart() { return onStart_; }
  Event<const TrackEntry&>& OnComplete() { return onComplete_; }
  Event<const TrackEntry&>& OnEnd() { return onEnd_; }

 private:
  void EndTrack(int track);
  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  float timeScale_ = 1;
  Event<const TrackEntry&> onStart_, onComplete_, onEnd_;
};

}  // namespace eng
