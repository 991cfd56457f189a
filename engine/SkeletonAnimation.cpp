/*
 * Shows skeleton data as child objects, one per slot, and poses them from an animation state.
 * Initialize fetches the data, resets the skeleton and the state and builds the parts. After that
 * Update only advances the animation clock, while LateUpdate applies the state to the skeleton and
 * copies the resulting slot transforms to the parts. The parts list runs parallel to the data's
 * slots, so one index serves for both. Without data no parts are built and the per-frame steps
 * return early.
 */
#include "engine/SkeletonAnimation.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"

namespace eng {

std::shared_ptr<const SkeletonData> SkeletonLibrary::Get(std::string_view path) {
  const std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::shared_ptr<const SkeletonData> data;
  LoadResult r = scene_.GetResources().Load(path);
  if (!r.ok) {
    log::Error("Skeleton: \"" + key + "\": " + r.error);
  } else {
    std::string error;
    data = SkeletonData::Parse(r.data, error);
    if (!data) log::Error("Skeleton: \"" + key + "\": " + error);
  }
  cache_.emplace(key, data);  // a failure is remembered too, so it is logged once
  return data;
}

// The skeleton and state exist from construction, though without data, so their getters can hand
// out references before Initialize has run.
SkeletonAnimation::SkeletonAnimation(std::string dataPath)
    : path_(std::move(dataPath)),
      skeleton_(std::make_unique<Skeleton>(nullptr)),
      state_(std::make_unique<AnimationState>(nullptr)) {}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)),
      skeleton_(std::make_unique<Skeleton>(nullptr)),
      state_(std::make_unique<AnimationState>(nullptr)) {}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (initialized_ && !overwrite) return;
  initialized_ = true;
  // A path is looked up only while there is no data, so overwriting after a successful load reuses
  // the same data.
  if (!data_ && !path_.empty()) data_ = GetScene().Service<SkeletonLibrary>().Get(path_);
  valid_ = data_ != nullptr;
  *skeleton_ = Skeleton(data_);
  state_->ResetData(data_);
  // Must be settled before BuildParts, which picks the component type by it.
  canvas_ = GetComponent<RectTransform>() != nullptr;
  BuildParts();
  RefreshParts();
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::Update() {
  if (!valid_) return;
  const Time& t = GetTime();
  state_->Update((unscaled_ ? t.unscaledDeltaTime : t.deltaTime) * timeScale_);
}

void SkeletonAnimation::LateUpdate() { RefreshParts(); }

void SkeletonAnimation::OnDestroy() { ClearParts(); }

void SkeletonAnimation::ClearParts() {
  for (auto& p : parts_)
    if (Object* o = p.object.Get(); o && !o->IsDestroying()) GetScene().Destroy(o);
  parts_.clear();
}

void SkeletonAnimation::BuildParts() {
  ClearParts();
  if (!valid_) return;
  for (const SlotData& slot : data_->Slots()) {
    Object& o = GetScene().CreateObject(slot.name, &GetTransform());
    Part part;
    part.object = Ref<Object>(&o);
    if (canvas_) {
      o.AddComponent<RectTransform>();
      part.image = &o.AddComponent<Image>();
      part.image->SetRaycastTarget(false);
    } else {
      part.sprite = &o.AddComponent<SpriteRenderer>();
    }
    parts_.push_back(part);
  }
  // New parts start with component defaults, so the stored settings are applied again; this also
  // makes values set before Initialize take effect.
  SetSortingOrder(sortingOrder_);
  SetSortingLayer(sortingLayer_);
  SetColor(color_);
}

void SkeletonAnimation::SetSortingOrder(int order) {
  sortingOrder_ = order;
  // With order 10, slots 0, 1 and 2 get 10, 11 and 12. Canvas parts have no sprite renderer and
  // are passed over.
  for (size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].sprite && parts_[i].object) parts_[i].sprite->SetSortingOrder(order + static_cast<int>(i));
}

void SkeletonAnimation::SetSortingLayer(int layer) {
  sortingLayer_ = layer;
  for (auto& p : parts_)
    if (p.sprite && p.object) p.sprite->SetSortingLayer(layer);
}

void SkeletonAnimation::SetColor(Color c) {
  color_ = c;
  for (auto& p : parts_) {
    if (!p.object) continue;
    if (p.sprite) p.sprite->SetColor(c);
    if (p.image) p.image->SetColor(c);
  }
}

Object* SkeletonAnimation::SlotObject(std::string_view slot) const {
  if (!valid_) return nullptr;
  const int i = data_->FindSlot(slot);
  // The parts can be gone while valid_ is still true, as after OnDestroy.
  if (i < 0 || static_cast<size_t>(i) >= parts_.size()) return nullptr;
  return parts_[static_cast<size_t>(i)].object.Get();
}

void SkeletonAnimation::RefreshParts() {
  if (!valid_) return;
  if (still_) skeleton_->SetToSetupPose();
  else state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  const float unit = canvas_ ? 1.0f : 0.01f;  // world sprites are drawn at 100 pixels per unit
  auto& sprites = GetScene().Service<Sprites>();
  for (size_t i = 0; i < parts_.size(); ++i) {
    Part& p = parts_[i];
    Object* o = p.object.Get();
    if (!o) continue;
    const int att = skeleton_->SlotAttachment(static_cast<int>(i));
    // The sprite is looked up only when the attachment changes. shown starts at -2, which matches
    // no attachment index, so the first pass sets up the part.
    if (att != p.shown) {
      p.shown = att;
      SpriteRef sp = att >= 0 ? sprites.Get(data_->Attachments()[static_cast<size_t>(att)].sprite) : nullptr;
      if (p.sprite) {
        p.sprite->SetSprite(sp);
        p.sprite->SetEnabled(att >= 0);
      }
      if (p.image) {
        p.image->SetSprite(sp);
        p.image->SetEnabled(att >= 0);
        if (auto* rt = o->GetComponent<RectTransform>(); rt && sp) {
          // A canvas image takes the attachment's pivot directly.
          const AttachmentData& ad = data_->Attachments()[static_cast<size_t>(att)];
          rt->SetPivot(ad.hasPivot ? Vec2{ad.pivot.x, 1 - ad.pivot.y} : sp->Pivot());
          rt->SetSizeDelta(sp->PixelSize());
        }
      }
    }
    // The slot's transform as position, rotation and scale (shear is not kept).
    Affine m = skeleton_->SlotWorld(static_cast<int>(i));
    if (att >= 0) {
      const AttachmentData& ad = data_->Attachments()[static_cast<size_t>(att)];
      const Sprite* sp = p.sprite ? p.sprite->GetSprite().get() : nullptr;
      if (ad.hasPivot && sp) {
        // Move the sprite so the attachment's pivot, not the sprite's, sits on the slot.
        const Vec2 want{ad.pivot.x, 1 - ad.pivot.y};
        const Vec2 shift{(want.x - sp->Pivot().x) * sp->PixelSize().x, (want.y - sp->Pivot().y) * sp->PixelSize().y};
        // For a 200x100 sprite with a centred pivot and an attachment pivot of (0.25, 0.2), want
        // is (0.25, 0.8) and shift is (-50, 30), so the sprite moves by (50, -30) within the
        // slot's own axes.
        m = m * Affine::TRS(-shift, 0, {1, 1});
      }
    }
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float det = m.a * m.d - m.b * m.c;
    // Dividing the determinant by sx keeps its sign, so a mirrored slot gets a negative y scale.
    // With a=0, b=2, c=-3, d=0: sx is 2, det is 6, sy is 3 and the rotation is 90 degrees. A zero
    // sx would divide by zero, hence the test.
    const float sy = sx > 0 ? det / sx : 0;
    const float rot = std::atan2(m.b, m.a) * kRad2Deg;
    Transform& t = o->GetTransform();
    // Only the position is converted: 150 pixels become 1.5 world units, while the scale is a
    // plain ratio.
    t.SetLocalPosition({m.tx * unit, m.ty * unit, 0});
    t.SetLocalEulerAngles({0, 0, rot});
    t.SetLocalScale({sx, sy, 1});
  }
}

}  // namespace eng
