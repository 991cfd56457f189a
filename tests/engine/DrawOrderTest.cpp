/*
 * Checks the order in which world renderers are drawn, from first (behind) to last (in front).
 * Each test builds a few named sprites, and Names turns the computed draw list into object names
 * that can be compared as a whole. No frame is run, so the order has to follow from the scene's
 * current state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace eng {
namespace {

std::vector<std::string> Names(const Scene& scene) {
  std::vector<std::string> out;
  for (Renderer* r : WorldDrawOrder(scene)) out.push_back(r->GetObject().Name());
  return out;
}

class DrawOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetConsole(false); }
  SpriteRenderer& Add(const char* name, int layer, int order, Transform* parent = nullptr) {
    auto& r = scene.CreateObject(name, parent).AddComponent<SpriteRenderer>(Sprites::White());
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
    return r;
  }
  Scene scene;
};

// Negative values carry through the sum: layer 2 with order -3 gives 197, and layer -1 with order
// 10 gives -90.
TEST_F(DrawOrderTest, RankIsLayerTimesHundredPlusOrder) {
  struct Case {
    int layer, order, rank;
  } cases[] = {{0, 0, 0}, {0, 5, 5}, {1, 0, 100}, {2, -3, 197}, {-1, 10, -90}};
  for (auto c : cases) EXPECT_EQ(SortingRank(c.layer, c.order), c.rank) << c.layer << "," << c.order;
  EXPECT_EQ(Add("x", 3, 7).Rank(), 307);
}

// The ranks are 95, 9, 2, 2 and -50 in order of creation. The two equal ranks keep their hierarchy
// order.
TEST_F(DrawOrderTest, LayerThenOrderThenHierarchy) {
  Add("late-layer", 1, -5);
  Add("high-order", 0, 9);
  Add("tie-first", 0, 2);
  Add("tie-second", 0, 2);
  Add("lowest", -1, 50);
  EXPECT_EQ(Names(scene), (std::vector<std::string>{"lowest", "tie-first", "tie-second", "high-order", "late-layer"}));
}

TEST_F(DrawOrderTest, SortingGroupKeepsItsSubtreeTogether) {
  Object& group = scene.CreateObject("Group");
  auto& g = group.AddComponent<SortingGroup>();
  // The group sorts as a whole at rank 5, between "below" at 4 and "above" at 6, although its
  // members' own 100 and -100 would fall outside both.
  g.SetSortingOrder(5);
  Add("in-high", 0, 100, &group.GetTransform());
  Add("in-low", 0, -100, &group.GetTransform());
  Add("below", 0, 4);
  Add("above", 0, 6);
  // The members' own orders only sort inside the group.
  EXPECT_EQ(Names(scene), (std::vector<std::string>{"below", "in-low", "in-high", "above"}));
}

TEST_F(DrawOrderTest, HiddenRenderersAreNotDrawn) {
  Add("shown", 0, 0);
  Add("disabled", 0, 0).SetEnabled(false);
  Object& off = scene.CreateObject("Off");
  // This renderer stays enabled itself; it is left out because its parent is inactive.
  Add("child-of-inactive", 0, 0, &off.GetTransform());
  off.SetActive(false);
  EXPECT_EQ(Names(scene), (std::vector<std::string>{"shown"}));
}

}  // namespace
}  // namespace eng
