#pragma once
// 2D colliders and the point query the game's pointer dispatch uses.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Scene;

class Collider2D : public Component {
 public:
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 o) { offset_ = o; }
  // True when the world point lies inside or on the edge; follows the object's rotation and scale.
  virtual bool OverlapPoint(Vec2 worldPoint) const = 0;

 private:
  Vec2 offset_{};
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size) : size_(size) {}
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 s) { size_ = s; }
  bool OverlapPoint(Vec2 worldPoint) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}
  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  // The radius grows with the larger of the object's two scale factors.
  bool OverlapPoint(Vec2 worldPoint) const override;

 private:
  float radius_ = 0.5f;
};

struct Physics2D {
  // Every enabled collider on an active object that contains the point, in hierarchy order.
  static std::vector<Collider2D*> OverlapPointAll(const Scene& scene, Vec2 worldPoint);
};

}  // namespace eng
