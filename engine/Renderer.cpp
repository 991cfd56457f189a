/*
 * Lists the visible renderers in drawing order and measures the world box of a local rectangle.
 * Collect walks the tree depth first and gives each renderer a key: one level per enclosing
 * sorting group, then its own. WorldDrawOrder sorts the keys lexicographically and returns only
 * the pointers.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <array>

#include "engine/Scene.h"

namespace eng {

namespace {

// One level of the sort key: (layer, order, hierarchy index) of a group or of the renderer itself.
using Level = std::array<int, 3>;
struct Item {
  Renderer* r;
  std::vector<Level> key;
};

void Collect(const Object& o, std::vector<Level>& groups, int& counter, std::vector<Item>& out) {
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  const int index = counter++;
  bool pushed = false;
  if (auto* g = o.GetComponent<SortingGroup>(); g && g->IsActiveAndEnabled()) {
    groups.push_back({g->SortingLayer(), g->SortingOrder(), index});
    pushed = true;
  }
  for (auto& c : o.Components())
    if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->IsVisible()) {
      Item it{r, groups};
      // Under a group at (0, 5, 3) a key might be {0, 5, 3}, {0, -1, 4}: it draws after a lone {0,
      // 4, 9} despite its own order of -1, because the group's level is compared first.
      it.key.push_back({r->SortingLayer(), r->SortingOrder(), counter++});
      out.push_back(std::move(it));
    }
  for (auto& ch : o.Children()) Collect(*ch, groups, counter, out);
  // Siblings of this object must not inherit its group.
  if (pushed) groups.pop_back();
}

}  // namespace

std::vector<Renderer*> WorldDrawOrder(const Scene& scene) {
  std::vector<Item> items;
  std::vector<Level> groups;
  int counter = 0;
  for (auto& r : scene.Roots()) Collect(*r, groups, counter, items);
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  std::vector<Renderer*> out;
  out.reserve(items.size());
  for (auto& i : items) out.push_back(i.r);
  return out;
}

Bounds Renderer::WorldBoundsOf(Rect r) const {
  const Affine m = GetTransform().LocalToWorld();
  // All four corners are needed, since rotation can make any of them the extreme.
  const Vec2 c[4] = {m.Apply({r.XMin(), r.YMin()}), m.Apply({r.XMax(), r.YMin()}), m.Apply({r.XMin(), r.YMax()}),
                     m.Apply({r.XMax(), r.YMax()})};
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
