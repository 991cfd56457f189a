#include "screens/Background.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace {

// The mountains' picture is drawn at twice its size (the template's).
constexpr float kMountainsArtScale = 2.0f;

}  // namespace

eng::Ref<eng::Object> Background::FindPart(const char* name) {
  eng::Transform* t = GetTransform().Find(name);
  // A missing part only loses its motion; the opening still keeps its timing and reports its end.
  if (!t) eng::log::Warning(std::string("Background: child ") + name + " not found");
  return t ? &t->GetObject() : nullptr;
}

void Background::Awake() {
  _mountainsTrans = FindPart("Mountains");
  _treesLeftTrans = FindPart("TreesLeft");
  _treesRightTrans = FindPart("TreesRight");
  _cloud1Trans = FindPart("Cloud1");
  _cloud2Trans = FindPart("Cloud2");
  _cloud3Trans = FindPart("Cloud3");
}

void Background::StretchSky() {
  // The sky is authored for the reference view; a wider camera gets it stretched sideways.
  eng::Transform* sky = GetTransform().Find("Sky");
  if (!sky || _oneScaleForAll <= 0) return;
  const eng::Vec2 view = GetScene().GetCamera().GetCameraSize();
  const float authored = eng::Camera::kReferenceResolution.x / 100;
  // A hair more than the view, so no column of pixels at an edge is left unpainted.
  const float sx = std::max(1.0f, 1.01f * view.x / (authored * _oneScaleForAll));
  const float sy = std::max(1.0f, view.y / (eng::Camera::kReferenceResolution.y / 100 * _oneScaleForAll));
  sky->SetLocalScale({sx, sy, 1});
}

float Background::WideWidth() const {
  // The backdrop is made for the reference view's height: a wider shape gives it this much width.
  const eng::Vec2 view = GetScene().GetCamera().GetCameraSize();
  return view.y > 0 ? view.x / view.y * eng::Camera::kReferenceResolution.y / 100 : 0;
}

float Background::TreesShift() const {
  const float authored = eng::Camera::kReferenceResolution.x / 100;
  return std::max(0.0f, (WideWidth() - authored) / 2);
}

void Background::FitToWidth() {
  const float wide = WideWidth();
  if (eng::Transform* m = Mountains())
    if (eng::Transform* art = m->Find("Art")) {
      // At rest (scale 0.5, its picture at 2) the mountains are 16 units wide: wider views stretch them.
      auto* r = art->GetObject().GetComponent<eng::SpriteRenderer>();
      const float width = r ? r->Size().x : 0;
      const float rest = width * 0.5f;
      const float x = rest > 0 ? std::max(1.0f, 1.02f * wide / (rest * kMountainsArtScale)) : 1;
      art->SetLocalScale({kMountainsArtScale * x, kMountainsArtScale, 1});
    }
  if (_drifting) {  // the opening is over: the trees stand at their places
    const float shift = TreesShift();
    if (eng::Transform* t = TreesLeft()) t->SetLocalPosition({treesLeftFinalX - shift, t->LocalPosition().y, 0});
    if (eng::Transform* t = TreesRight()) t->SetLocalPosition({treesRightFinalX + shift, t->LocalPosition().y, 0});
  }
}

void Background::OnScreenChanged() {
  if (_oneScaleForAll <= 0) return;  // not started yet: Initialize lays it out
  _oneScaleForAll = GetScene().GetCamera().GetReferenceScale().ScaleY();
  GetTransform().SetLocalScale({_oneScaleForAll, _oneScaleForAll, 0});
  StretchSky();
  FitToWidth();
}

void Background::Initialize(float scale) {
  namespace tw = eng::tween;
  _oneScaleForAll = scale;
  GetTransform().SetLocalScale({scale, scale, 0});
  StretchSky();
  const float shift = TreesShift();
  if (eng::Transform* t = TreesLeft()) t->SetLocalPosition(t->LocalPosition() - eng::Vec3{shift, 0, 0});
  if (eng::Transform* t = TreesRight()) t->SetLocalPosition(t->LocalPosition() + eng::Vec3{shift, 0, 0});

  eng::Sequence mountains = tw::NewSequence(*this);
  if (auto* m = Mountains()) {
    mountains.Insert(0, tw::Scale(*m, 0.5f, mountainsAnimDuration))
        .Insert(0, tw::LocalMove(*m, {0, 0, 0}, mountainsAnimDuration));
  } else {
    mountains.AppendInterval(mountainsAnimDuration);
  }
  mountains.SetEase(eng::Ease::OutQuad);
  FitToWidth();

  eng::Sequence trees = tw::NewSequence(*this);
  if (auto* t = TreesLeft())
    trees.Insert(0, tw::LocalMoveX(*t, treesLeftFinalX - shift, treesAnimDuration)
                        .SetEase(eng::Ease::OutElastic, 0.25f, treesAnimDuration));
  if (auto* t = TreesRight())
    trees.Insert(0, tw::LocalMoveX(*t, treesRightFinalX + shift, treesAnimDuration)
                        .SetEase(eng::Ease::OutElastic, 0.25f, treesAnimDuration));
  if (!TreesLeft() && !TreesRight()) trees.AppendInterval(treesAnimDuration);
  trees.OnComplete([this] { onBackgroundSequenceCompleteEvent.Invoke(); });

  eng::Sequence clouds = tw::NewSequence(*this);
  const float finalY[3] = {cloud1FinalY, cloud2FinalY, cloud3FinalY};
  for (int i = 0; i < 3; ++i) {
    const float at = 0.1f * static_cast<float>(i);
    if (auto* c = Cloud(i + 1))
      clouds.Insert(at, tw::LocalMoveY(*c, finalY[i], cloudsIntroAnimDuration).SetEase(eng::Ease::OutElastic, 1, 1));
    else clouds.InsertCallback(at + cloudsIntroAnimDuration, [] {});
  }

  _intro = tw::NewSequence(*this);
  _intro.Insert(0, mountains)
      .Insert(0.95f * mountainsAnimDuration, trees)
      .Insert(0.6f * mountainsAnimDuration, clouds)
      .OnComplete([this] { StartCloudsIdle(); });
}

eng::Tween Background::DriftCloud(eng::Transform* cloud, float limitX, float delay) {
  if (!cloud) return {};
  // One leg's length is drawn once per cloud and kept for every leg after it.
  const float leg = GetScene().GetRandom().Range(cloudsIdleDuration, cloudsIdleDuration + cloudsIdleDurationVar);
  return eng::tween::LocalMoveX(*cloud, limitX, leg)
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetDelay(delay)
      .SetAmbient()
      .SetId(std::string(DRIFT_TWEEN_ID));
}

void Background::StartCloudsIdle() {
  _drifting = true;
  // Noted before the drifts begin, because Update needs the original end of each swing once a
  // cloud has moved.
  for (int i = 0; i < 3; ++i)
    if (eng::Transform* c = Cloud(i + 1)) _driftFrom[i] = c->LocalPosition().x;
  _drift[0] = DriftCloud(Cloud(1), cloud1XLimit, 0);
  _drift[1] = DriftCloud(Cloud(2), -cloud2XLimit, 0.2f);
  _drift[2] = DriftCloud(Cloud(3), -cloud3XLimit, 0.1f);
}

void Background::Update() {
  // Until the intro is over no drift is active, and without this check the loop would start them
  // during the opening.
  if (!_drifting) return;
  const float limits[3] = {cloud1XLimit, -cloud2XLimit, -cloud3XLimit};
  for (int i = 0; i < 3; ++i) {
    if (_drift[i].IsActive()) continue;
    // Stopped from outside: go on from where the cloud stands, towards whichever end of its drift is farther.
    eng::Transform* cloud = Cloud(i + 1);
    if (!cloud) continue;
    const float x = cloud->LocalPosition().x;
    // With a start of 2 and a limit of -6, a cloud stopped at 1 is 7 from the limit and 1 from the
    // start, so it heads for -6. A tie goes to the limit.
    const float target = std::fabs(limits[i] - x) >= std::fabs(_driftFrom[i] - x) ? limits[i] : _driftFrom[i];
    // The new swing runs between the stopping point and the target, without a delay and with a
    // newly drawn leg time. Where both ends coincide with the cloud's position there is nothing to
    // start.
    if (target != x) _drift[i] = DriftCloud(cloud, target, 0);
  }
}
