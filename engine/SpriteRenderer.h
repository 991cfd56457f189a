#pragma once
// A sprite drawn in the world, centred on its pivot at the object's position, rotated and scaled with it.
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace eng {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpriteRef sprite) : sprite_(std::move(sprite)) {}

  const SpriteRef& GetSprite() const { return sprite_; }
  void SetSprite(SpriteRef s);

  SpriteDrawMode DrawMode() const { return drawMode_; }
  // Switching to Sliced keeps the current size (the sprite's own size if none was set).
  void SetDrawMode(SpriteDrawMode m);
  // Local size in world units used by the sliced mode (the borders keep their world size).
  Vec2 Size() const;
  void SetSize(Vec2 s) { size_ = s; sizeSet_ = true; }

  bool FlipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool f) { flipY_ = f; }

  // The drawn rectangle in local units, relative to the object's origin.
  Rect LocalRect() const;
  Bounds GetBounds() const override;

 private:
  SpriteRef sprite_;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vec2 size_{};
  bool sizeSet_ = false;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
