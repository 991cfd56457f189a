/*
 * Finds the colliders under a world point by walking the object tree depth first, parents before
 * children. Boxes test the point in local space, circles in world space.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace eng {

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
  const Affine m = GetTransform().LocalToWorld();
  const float det = m.a * m.d - m.b * m.c;
  // Checked before inverting: the zero map from Inverse would put every point at the local origin,
  // inside a centred box.
  if (std::fabs(det) < 1e-12f) return false;  // flattened to a line: nothing inside
  const Vec2 p = m.Inverse().Apply(worldPoint) - Offset();
  // A small tolerance so points on the edge count after the round trip through the matrix.
  const float ex = size_.x / 2 * (1 + 1e-5f) + 1e-6f, ey = size_.y / 2 * (1 + 1e-5f) + 1e-6f;
  return std::fabs(p.x) <= ex && std::fabs(p.y) <= ey;
}

bool CircleCollider2D::OverlapPoint(Vec2 worldPoint) const {
  const Transform& t = GetTransform();
  const Vec2 centre = t.TransformPoint(Offset());
  const Vec3 s = t.LossyScale();
  // Stays a circle under uneven scale: radius 0.5 at scale (2, 3) becomes 1.5.
  const float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
  const Vec2 d = worldPoint - centre;
  return Vec2::Dot(d, d) <= r * r * (1 + 2e-5f) + 1e-9f;
}

namespace {
void Collect(const Object& o, Vec2 p, std::vector<Collider2D*>& out) {
  // Returning here skips the whole subtree, so ActiveSelf is enough at each level.
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  for (auto& c : o.Components())
    if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->IsActiveAndEnabled() && col->OverlapPoint(p))
      out.push_back(col);
  for (auto& ch : o.Children()) Collect(*ch, p, out);
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Scene& scene, Vec2 worldPoint) {
  std::vector<Collider2D*> out;
  for (auto& r : scene.Roots()) Collect(*r, worldPoint, out);
  return out;
}

}  // namespace eng
