#pragma once
// What every drawn component shares: sorting, colour, bounds.
//
// Draw order: world renderers are sorted by (sorting layer value, sorting order); a SortingGroup on an
// ancestor sorts its whole subtree as one unit at the group's layer and order (inside the group, by each
// renderer's own layer and order); ties keep hierarchy order. Every canvas is drawn after the world.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

// Axis-aligned world-space box: centre and half-size.
struct Bounds {
  Vec3 center{};
  Vec3 extents{};
  Vec3 size() const { return extents * 2; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool Contains(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
  static Bounds FromMinMax(Vec2 mn, Vec2 mx) {
    return {{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2, 0}, {(mx.x - mn.x) / 2, (mx.y - mn.y) / 2, 0}};
  }
};

// The single number the pointer dispatch compares: layer value x 100 + order.
constexpr int SortingRank(int layerValue, int order) { return layerValue * 100 + order; }

class Renderer : public Component {
 public:
  int SortingLayer() const { return sortingLayer_; }  // the layer's value
  void SetSortingLayer(int value) { sortingLayer_ = value; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  int Rank() const { return SortingRank(sortingLayer_, sortingOrder_); }

  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // World-space bounds of what is drawn.
  virtual Bounds GetBounds() const = 0;
  // The world box around a rectangle given in this object's local space.
  Bounds WorldBoundsOf(Rect local) const;
  // Drawn when enabled and on an active object.
  bool IsVisible() const { return IsActiveAndEnabled(); }

 protected:
  Color color_ = Color::White();

 private:
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
};

// Sorts every renderer below it as one unit.
class SortingGroup : public Component {
 public:
  int SortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int value) { sortingLayer_ = value; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  int Rank() const { return SortingRank(sortingLayer_, sortingOrder_); }

 private:
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace eng

namespace eng {
class Scene;
// Every visible world renderer in drawing order (the first is drawn first): sorting groups, then
// (layer, order), ties in hierarchy order.
std::vector<Renderer*> WorldDrawOrder(const Scene& scene);
}  // namespace eng
