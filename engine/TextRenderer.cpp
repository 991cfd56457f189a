#include "engine/TextRenderer.h"

#include <algorithm>

namespace eng {

Bounds TextRenderer::TextBounds() const {
  const Rect r = block_.Bounds();
  const float k = kWorldPerTextUnit;
  return Bounds::FromMinMax({r.xMin() * k, r.yMin() * k}, {r.xMax() * k, r.yMax() * k});
}

Bounds TextRenderer::GetBounds() const {
  const Rect r = block_.Bounds();
  const float k = kWorldPerTextUnit;
  const Affine m = GetTransform().LocalToWorld();
  const Vec2 c[4] = {m.Apply({r.xMin() * k, r.yMin() * k}), m.Apply({r.xMax() * k, r.yMin() * k}),
                     m.Apply({r.xMin() * k, r.yMax() * k}), m.Apply({r.xMax() * k, r.yMax() * k})};
  Vec2 mn = c[0], mx = c[0];
  for (const Vec2& p : c) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  Bounds b = Bounds::FromMinMax(mn, mx);
  b.center.z = GetTransform().Position().z;
  return b;
}

int TextRenderer::FindIntersectingLink(Vec2 worldPoint) const {
  const Vec2 local = GetTransform().InverseTransformPoint(worldPoint);
  return block_.FindLinkAt(local / kWorldPerTextUnit);
}

}  // namespace eng
