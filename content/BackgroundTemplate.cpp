// The backdrop: sky, mountains, trees on both sides and three clouds that drop in from above.
// Positions are in the backdrop's own units (the reference view is 10.8 x 19.2, y from -9.6 to 9.6).
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "screens/Background.h"
#include "services/ContrastShade.h"

namespace {

// Behind every other world renderer.
constexpr int kBackdropLayer = -100;

// A part whose picture sits on an "Art" child, so the picture's size and offset are free of the
// scale and position the opening animates.
eng::Object& Part(eng::Object& root, const char* name, const char* sprite, eng::Vec3 pos, float scale, eng::Vec3 artPos,
                  float artScale, int order) {
  eng::Scene& scene = root.GetScene();
  eng::Object& part = scene.CreateObject(name, &root.GetTransform());
  part.GetTransform().SetLocalPosition(pos);
  part.GetTransform().SetLocalScale({scale, scale, 1});
  eng::Object& art = scene.CreateObject("Art", &part.GetTransform());
  art.GetTransform().SetLocalPosition(artPos);
  art.GetTransform().SetLocalScale({artScale, artScale, 1});
  auto& r = art.AddComponent<eng::SpriteRenderer>(scene.Service<eng::Sprites>().Get(sprite));
  r.SetSortingLayer(kBackdropLayer);
  r.SetSortingOrder(order);
  return part;
}

}  // namespace

QV_TEMPLATE("Background", [](eng::Object& root) {
  eng::Scene& scene = root.GetScene();
  auto& sprites = scene.Service<eng::Sprites>();
  eng::Object& sky = scene.CreateObject("Sky", &root.GetTransform());
  auto& skyR = sky.AddComponent<eng::SpriteRenderer>(sprites.Get("Art/Backdrop/sky"));
  skyR.SetSortingLayer(kBackdropLayer);
  skyR.SetSortingOrder(0);

  // Clouds rest at y 6.84, 4.76 and 8.8 and start above the view.
  Part(root, "Cloud3", "Art/Backdrop/cloud_3", {3.0f, 13.0f, 0}, 0.8f, {}, 1, 1);
  Part(root, "Cloud1", "Art/Backdrop/cloud_1", {-2.2f, 12.5f, 0}, 0.8f, {}, 1, 2);
  Part(root, "Cloud2", "Art/Backdrop/cloud_2", {2.4f, 12.0f, 0}, 0.8f, {}, 1, 3);
  // The mountains end at (0, 0) with scale 0.5: the picture hangs below to the bottom of the view.
  Part(root, "Mountains", "Art/Backdrop/mountains", {0, -6.0f, 0}, 0.9f, {0, -19.2f, 0}, 2.0f, 4);
  // Trees end at x -4.93 and 6.17; they slide in from beyond the edges.
  Part(root, "TreesLeft", "Art/Backdrop/trees_left", {-10.0f, -9.6f, 0}, 1, {0.4f, 0, 0}, 0.75f, 5);
  Part(root, "TreesRight", "Art/Backdrop/trees_right", {11.0f, -9.6f, 0}, 1, {-1.6f, 0, 0}, 0.75f, 6);

  root.AddComponent<Background>();
  // High contrast: a dark landscape, so the cells, tiles and texts over it stand out.
  root.AddComponent<ContrastShade>().wholeTree = true;
});
