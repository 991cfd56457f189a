/*
 * Works out the size and rectangle of a sprite in the world, from the sprite itself or from a size
 * set for sliced drawing.
 */
#include "engine/SpriteRenderer.h"

#include <algorithm>

namespace eng {

void SpriteRenderer::SetSprite(SpriteRef s) { sprite_ = std::move(s); }

void SpriteRenderer::SetDrawMode(SpriteDrawMode m) {
  // Fixes the size now, so a later SetSprite does not change it.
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

Bounds SpriteRenderer::GetBounds() const { return WorldBoundsOf(LocalRect()); }

}  // namespace eng
