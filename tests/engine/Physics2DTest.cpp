#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"

namespace eng {
namespace {

struct PointCase {
  const char* name;
  Vec2 point;
  bool inside;
};

class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetConsole(false); }
  Scene scene;
};

TEST_F(Physics2DTest, BoxContainsInsideAndEdgePointsOnly) {
  Object& o = scene.CreateObject("Box");
  o.GetTransform().SetLocalPosition({1, 2, 0});
  o.AddComponent<BoxCollider2D>(Vec2{2, 1});
  const PointCase cases[] = {
      {"centre", {1, 2}, true},          {"right edge", {2, 2}, true},     {"top-left corner", {0, 2.5f}, true},
      {"just outside right", {2.01f, 2}, false}, {"above", {1, 2.6f}, false}, {"far", {-5, -5}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(o.GetComponent<BoxCollider2D>()->OverlapPoint(c.point), c.inside) << c.name;
    EXPECT_EQ(Physics2D::OverlapPointAll(scene, c.point).size(), c.inside ? 1u : 0u) << c.name;
  }
}

TEST_F(Physics2DTest, RotatedAndScaledBoxFollowsItsTransform) {
  Object& parent = scene.CreateObject("Parent");
  parent.GetTransform().SetLocalScale({2, 1, 0});  // z = 0 as the game sets it; 2D ignores it
  Object& o = scene.CreateObject("Box", &parent.GetTransform());
  o.GetTransform().SetLocalEulerAngles({0, 0, 45});
  o.AddComponent<BoxCollider2D>(Vec2{1, 1});
  auto* box = o.GetComponent<BoxCollider2D>();
  // The unit square turned 45 degrees, then stretched twice along x: a rhombus with corners at x = +-1.414.
  EXPECT_TRUE(box->OverlapPoint({1.4f, 0}));
  EXPECT_FALSE(box->OverlapPoint({1.45f, 0}));
  EXPECT_TRUE(box->OverlapPoint({0, 0.7f}));
  EXPECT_FALSE(box->OverlapPoint({0, 0.72f}));
  // An axis-aligned square of the same size would contain this corner; the turned one does not.
  EXPECT_FALSE(box->OverlapPoint({0.9f, 0.45f}));
  // Offset moves the box in its local space.
  box->SetOffset({0.5f, 0});
  EXPECT_TRUE(box->OverlapPoint({0.5f * 0.7071f * 2 + 1.4f, 0.5f * 0.7071f}));
}

TEST_F(Physics2DTest, CircleGrowsWithTheLargerScaleFactor) {
  Object& o = scene.CreateObject("Circle");
  o.GetTransform().SetLocalScale({1, 3, 1});
  o.AddComponent<CircleCollider2D>(0.5f);
  auto* c = o.GetComponent<CircleCollider2D>();
  EXPECT_TRUE(c->OverlapPoint({1.5f, 0}));  // on the edge of radius 1.5
  EXPECT_FALSE(c->OverlapPoint({1.07f, 1.07f}));
}

TEST_F(Physics2DTest, QuerySkipsInactiveDisabledAndFlattenedColliders) {
  Object& a = scene.CreateObject("A");
  a.AddComponent<BoxCollider2D>();
  Object& b = scene.CreateObject("B");
  b.AddComponent<CircleCollider2D>();
  Object& c = scene.CreateObject("C", &b.GetTransform());
  c.AddComponent<BoxCollider2D>();
  Object& flat = scene.CreateObject("Flat");
  flat.GetTransform().SetLocalScale({0, 1, 1});
  flat.AddComponent<BoxCollider2D>();

  auto hits = Physics2D::OverlapPointAll(scene, {0, 0});
  ASSERT_EQ(hits.size(), 3u);  // hierarchy order: A, B, C
  EXPECT_EQ(&hits[0]->GetObject(), &a);
  EXPECT_EQ(&hits[1]->GetObject(), &b);
  EXPECT_EQ(&hits[2]->GetObject(), &c);

  a.GetComponent<BoxCollider2D>()->SetEnabled(false);
  b.SetActive(false);  // hides its child too
  EXPECT_TRUE(Physics2D::OverlapPointAll(scene, {0, 0}).empty());

  b.SetActive(true);
  scene.Destroy(&b);
  EXPECT_TRUE(Physics2D::OverlapPointAll(scene, {0, 0}).empty());
}

}  // namespace
}  // namespace eng
