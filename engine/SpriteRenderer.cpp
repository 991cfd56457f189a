#include "engine/SpriteRenderer.h"

#include <algorithm>

namespace eng {

void SpriteRenderer::SetSprite(SpriteRef s) { sprite_ = std::move(s); }

void SpriteRenderer::SetDrawMode(SpriteDrawMode m) {
  if (m == SpriteDrawMode::Sliced && !sizeSet_ && sprite_) {
    size_ = sprite_->Size();
    sizeSet_ = true;
  }
  drawMode_ = m;
}

Vec2 SpriteRenderer::Size() const {
  if (sizeSet_) return size_;
  return sprite_ ? sprite_->Size() : Vec2{};
}

Rect SpriteRenderer::LocalRect() const {
  if (!sprite_) return {};
  if (drawMode_ == SpriteDrawMode::Simple) return sprite_->LocalRect();
  const Vec2 s = Size();
  const Vec2 p = sprite_->Pivot();
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Bounds SpriteRenderer::GetBounds() const {
  const Rect r = LocalRect();
  const Affine m = GetTransform().LocalToWorld();
  const Vec2 c[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
                     m.Apply({r.xMax(), r.yMax()})};
  Vec2 mn = c[0], mx = c[0];
  for (const Vec2& p : c) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  Bounds b = Bounds::FromMinMax(mn, mx);
  b.center.z = GetTransform().Position().z;
  return b;
}

}  // namespace eng
