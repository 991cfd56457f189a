#pragma once
// A character drawn from skeleton data: one child object per slot, posed every frame from the
// animation state. On an object with a RectTransform (inside a canvas) the parts are canvas images in
// the art's pixels; elsewhere they are world sprites (100 pixels per world unit).
//
//   auto& character = obj.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");
//   conn_ = character.GetAnimationState().OnComplete().Add([this](const eng::TrackEntry& e) { ... });
//   character.GetAnimationState().SetAnimation(0, "LevelClearedIdle", true);
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"

namespace eng {

class SpriteRenderer;
class Image;

// The scene's cache of skeleton data by resource path.
class SkeletonLibrary : public SceneService {
 public:
  explicit SkeletonLibrary(Scene& scene) : scene_(scene) {}
  // Null, with a log line naming the path and the reason, when the file is missing or damaged.
  std::shared_ptr<const SkeletonData> Get(std::string_view path);

 private:
  Scene& scene_;
  std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> cache_;
};

class SkeletonAnimation : public Component {
 public:
  explicit SkeletonAnimation(std::string dataPath);
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

  // Loads the data and builds the parts (done on Awake too). overwrite: start again from the setup pose
  // with no animation, rebuilding the parts. Safe to call more than once.
  void Initialize(bool overwrite = false);
  // Whether the data loaded; without it the state has no animations and nothing is drawn.
  bool Valid() const { return valid_; }
  const std::string& DataPath() const { return path_; }

  Skeleton& GetSkeleton() { return *skeleton_; }
  AnimationState& GetAnimationState() { return *state_; }

  // Plays in scaled time unless told otherwise.
  void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }
  // World parts: sorting order of the back-most slot (each later slot one above); sorting layer.
  void SetSortingOrder(int order);
  void SetSortingLayer(int layer);
  Color GetColor() const { return color_; }
  void SetColor(Color c);

  // Still: the animations play on (their events come on time) while the parts hold the setup pose.
  void SetStill(bool still) { still_ = still; }
  bool Still() const { return still_; }

  // Poses the parts from the skeleton now (also done every frame).
  void RefreshParts();
  // The part object of a slot (null when unknown), for tests and effects.
  Object* SlotObject(std::string_view slot) const;

 private:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void BuildParts();
  void ClearParts();

  struct Part {
    Ref<Object> object;
    SpriteRenderer* sprite = nullptr;
    Image* image = nullptr;
    int shown = -2;  // attachment on display
  };

  std::string path_;
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::vector<Part> parts_;
  bool valid_ = false;
  bool initialized_ = false;
  bool canvas_ = false;
  bool unscaled_ = false;
  float timeScale_ = 1;
  bool still_ = false;
  int sortingOrder_ = 0;
  int sortingLayer_ = 0;
  Color color_ = Color::White();
};

}  // namespace eng
