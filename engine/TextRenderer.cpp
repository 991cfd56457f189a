/*
 * Converts a text block's results between text units and the world: bounds are scaled by
 * kWorldPerTextUnit, and a world point is brought into local space and divided by it before the
 * link lookup.
 */
#include "engine/TextRenderer.h"

#include <algorithm>

namespace eng {

Bounds TextRenderer::TextBounds() const {
  const Rect r = block_.Bounds();
  const float k = kWorldPerTextUnit;
  return Bounds::FromMinMax({r.XMin() * k, r.YMin() * k}, {r.XMax() * k, r.YMax() * k});
}

Bounds TextRenderer::GetBounds() const {
  const Rect r = block_.Bounds();
  const float k = kWorldPerTextUnit;
  return WorldBoundsOf({r.x * k, r.y * k, r.width * k, r.height * k});
}

int TextRenderer::FindIntersectingLink(Vec2 worldPoint) const {
  const Vec2 local = GetTransform().InverseTransformPoint(worldPoint);
  return block_.FindLinkAt(local / kWorldPerTextUnit);
}

}  // namespace eng
